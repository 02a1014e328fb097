#include "ports/GameError.h"
#include "ports/Sprite.h"

#include <QtTest>

// Sprite pools: element 0 is laid out and always loaded; other elements come and go.
class SpritesTest : public QObject {
    Q_OBJECT
private slots:
    void loadedElementIsHiddenCopyOfElementZero() {
        Scene scene;
        SpritePool pool(scene, "picEnemy1", "enemy", 10, 750, 990);
        pool(0).Left = 123;
        pool(0).Visible = true;
        pool.Load(3);
        QCOMPARE(pool(3).Width, 750.f);
        QCOMPARE(pool(3).Height, 990.f);
        QCOMPARE(pool(3).Left, 123.f);
        QVERIFY(!pool(3).Visible);
        QVERIFY(pool(3).z > pool(0).z); // new elements come to the front
    }

    void misuseFails_data() {
        QTest::addColumn<QString>("misuse");
        QTest::newRow("load a loaded index") << "load 2";
        QTest::newRow("load index 0") << "load 0";
        QTest::newRow("unload element 0") << "unload 0";
        QTest::newRow("unload an unloaded index") << "unload 5";
        QTest::newRow("use an unloaded index") << "use 5";
        QTest::newRow("use past the last index") << "use 11";
        QTest::newRow("use a negative index") << "use -1";
        QTest::newRow("load past the last index") << "load 11";
    }
    void misuseFails() {
        QFETCH(QString, misuse);
        Scene scene;
        SpritePool pool(scene, "img_plLaser", "laser", 10, 75, 390);
        pool.Load(2);
        const QStringList words = misuse.split(' ');
        const int index = words[1].toInt();
        QVERIFY_THROWS_EXCEPTION(PlatformError, [&] {
            if (words[0] == "load")
                pool.Load(index);
            else if (words[0] == "unload")
                pool.Unload(index);
            else
                (void)pool(index).Left;
        }());
        QVERIFY(pool.IsLoaded(0));
        QVERIFY(pool.IsLoaded(2));
    }

    // Loaded again, it is a new element: a placement of its own, never the old one moved.
    void unloadedElementCanBeLoadedAgain() {
        Scene scene;
        SpritePool pool(scene, "img_enExpl", "expl", 3, 1560, 1335);
        pool.Load(1);
        pool(1).Visible = true;
        const std::uint32_t first = pool(1).placements;
        pool.Unload(1);
        QVERIFY(!pool.IsLoaded(1));
        pool.Load(1);
        QVERIFY(!pool(1).Visible);
        QVERIFY(pool(1).placements != first);
        QCOMPARE(pool(0).placements, 0u); // element 0 stays as it was laid out
    }

    // The loaded indices that painting walks follow every load and unload.
    void loadedIndicesFollowLoadsAndUnloads() {
        Scene scene;
        SpritePool pool(scene, "img_plLaser", "laser", 5, 75, 390);
        for (int i : {1, 2, 3, 5})
            pool.Load(i);
        pool.Unload(2);
        pool.Unload(5);
        pool.Load(2);
        pool.Unload(1);
        std::vector<int> loaded = pool.LoadedIndices();
        std::sort(loaded.begin(), loaded.end());
        QCOMPARE(loaded, (std::vector<int>{0, 2, 3}));
        for (int i = 0; i <= pool.LastIndex(); ++i)
            QCOMPARE(pool.IsLoaded(i), std::count(loaded.begin(), loaded.end(), i) == 1);
    }

    void referenceFailsOnceItsElementIsGone() {
        Scene scene;
        SpritePool pool(scene, "picEnemy2", "enemy", 3, 1050, 915);
        SpriteRef empty;
        QVERIFY_THROWS_EXCEPTION(PlatformError, (void)empty->Top);
        pool.Load(2);
        SpriteRef ref{&pool, 2};
        ref->Top = 50;
        QCOMPARE(pool(2).Top, 50.f);
        ref.Unload();
        QVERIFY_THROWS_EXCEPTION(PlatformError, (void)ref->Top);
        QVERIFY_THROWS_EXCEPTION(PlatformError, ref.Unload());
    }

    void sendToBackPaintsBehindEverything() {
        Scene scene;
        SpritePool ships(scene, "Unit", "ship", 1, 900, 990);
        SpritePool explosions(scene, "img_plExpl", "expl", 1, 765, 780);
        explosions.SendToBack(0);
        QVERIFY(explosions(0).z < ships(0).z);
    }
};

QTEST_GUILESS_MAIN(SpritesTest)
#include "tst_sprites.moc"
