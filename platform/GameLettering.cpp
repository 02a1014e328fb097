#include "GameLettering.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr const char* LetteringFiles[] = {":/fonts/Play-Regular.ttf", ":/fonts/Play-Bold.ttf"};
constexpr const char* LetteringName = "Play";

} // namespace

// Qt's font database keeps what is added for the rest of the run, so it is also what remembers
// that the lettering was loaded.
QString LetteringFamily() {
    if (QFontDatabase::hasFamily(LetteringName))
        return LetteringName;
    QString family = QStringLiteral("Sans");
    for (const char* file : LetteringFiles) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0)
            family = QFontDatabase::applicationFontFamilies(id).value(0, family);
    }
    return family;
}
