#pragma once

// What a player sees of a window's controls: each text fits its control in the font it is drawn
// with, no control covers another, and the window holds them all.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

// The controls a player reads or uses, in the window itself and not hidden.
inline QList<QWidget*> Controls(const QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden() &&
            (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
             qobject_cast<QLineEdit*>(child)))
            controls << child;
    return controls;
}

inline QString Describe(const QWidget* control) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(control))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text();
    const QRect g = control->geometry();
    return QString("%1 \"%2\" at %3,%4 %5x%6")
        .arg(control->metaObject()->className(), text.left(20))
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Whether the whole text, as its control lays it out, lies within the control.
inline bool TextFits(const QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect room = label->contentsRect();
        return room.contains(metrics.boundingRect(room, flags, label->text()));
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        // The access key's ampersand is not drawn; the button's frame and margins are.
        QString shown = button->text();
        shown.remove(QRegularExpression("&(?!&)"));
        const int margin = control->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                           2 * control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        return metrics.horizontalAdvance(shown) + margin <= button->width() &&
               metrics.height() + margin <= button->height();
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return metrics.height() <= edit->height();
    return true;
}

// Where the control draws: a label its text alone (its empty rest may lie under a neighbour), any
// other control all of itself. In the window's coordinates.
inline QRect Drawn(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return label->fontMetrics()
            .boundingRect(label->contentsRect(), flags, label->text())
            .translated(label->pos());
    }
    return control->geometry();
}

// Every fault a player would see in the window's layout, or none.
inline QStringList LayoutFaults(const QWidget& window) {
    QStringList faults;
    const QList<QWidget*> controls = Controls(window);
    for (const QWidget* control : controls) {
        if (!window.rect().contains(control->geometry()))
            faults << "outside the window: " + Describe(control);
        if (!TextFits(control))
            faults << "text does not fit: " + Describe(control);
    }
    for (int a = 0; a < controls.size(); ++a)
        for (int b = a + 1; b < controls.size(); ++b)
            if (Drawn(controls[a]).intersects(Drawn(controls[b])))
                faults << "overlap: " + Describe(controls[a]) + " and " + Describe(controls[b]);
    return faults;
}

// Fails the test with every fault the window shows.
#define VERIFY_LAID_OUT(window)                                                                    \
    do {                                                                                           \
        const QStringList faults = LayoutFaults(window);                                           \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));                                 \
    } while (false)
