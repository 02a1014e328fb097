/*
 * Checks the rules of a SpritePool built on a Scene. Loading an index makes a hidden copy of
 * element 0's size and position. Wrong uses of an index throw PlatformError and leave the loaded
 * elements in place. A SpriteRef fails once its element is unloaded. Reset returns a pool to the
 * state of a newly made one. Each test makes its own Scene and pools, so no state passes between
 * tests.
 */
#include "ports/GameError.h"
#include "ports/Sprite.h"

#include <QtTest>

// Sprite pools: element 0 is laid out and always loaded; other elements come and go.
class SpritesTest : public QObject {
    Q_OBJECT
private slots:
    // Element 0's Left and Visible are changed before Load, so the copy shows which fields are
    // taken from element 0 (Left = 123) and which are set afresh (Visible false). Width and Height
    // come from the 750 and 990 given to the pool.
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

    // Each row is a verb and an index, split at the space in misuseFails. The pool there is made
    // with 10 and has element 2 loaded, so 2 is already taken, 5 is in range but not loaded, and
    // 11 and -1 are out of range.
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
        // toInt reads "-1" as -1, so the negative row really passes a negative index.
        const int index = words[1].toInt();
        // The lambda is called at once inside the macro, so whichever branch runs must throw
        // PlatformError. The last branch only reads Left, so plain access through operator() must
        // check the index too.
        QVERIFY_THROWS_EXCEPTION(PlatformError, [&] {
            if (words[0] == "load")
                pool.Load(index);
            else if (words[0] == "unload")
                pool.Unload(index);
            else
                (void)pool(index).Left;
        }());
        // A failed call must not have unloaded element 0 or the element loaded at 2.
        QVERIFY(pool.IsLoaded(0));
        QVERIFY(pool.IsLoaded(2));
    }

    // Loaded again, it is a new element: a placement of its own, never the old one moved.
    void unloadedElementCanBeLoadedAgain() {
        Scene scene;
        SpritePool pool(scene, "img_enExpl", "expl", 3, 1560, 1335);
        pool.Load(1);
        pool(1).Visible = true;
        // placements is read before Unload so the reloaded element can be told apart from the old
        // one.
        const std::uint32_t first = pool(1).placements;
        pool.Unload(1);
        QVERIFY(!pool.IsLoaded(1));
        pool.Load(1);
        // Visible was set true before Unload, yet the new element starts hidden again.
        QVERIFY(!pool(1).Visible);
        QVERIFY(pool(1).placements != first);
        QCOMPARE(pool(0).placements, 0u); // element 0 stays as it was laid out
    }

    // The loaded indices that painting walks follow every load and unload.
    void loadedIndicesFollowLoadsAndUnloads() {
        Scene scene;
        SpritePool pool(scene, "img_plLaser", "laser", 5, 75, 390);
        // Traced: loading 1, 2, 3 and 5 leaves {1,2,3,5}. Unloading 2 and 5 leaves {1,3}. Loading
        // 2 gives {1,2,3}. Unloading 1 gives {2,3}. Element 0 is always there, so the result is
        // {0,2,3}.
        for (int i : {1, 2, 3, 5})
            pool.Load(i);
        pool.Unload(2);
        pool.Unload(5);
        pool.Load(2);
        pool.Unload(1);
        std::vector<int> loaded = pool.LoadedIndices();
        // The order LoadedIndices returns is not checked, so it is sorted before comparing.
        std::sort(loaded.begin(), loaded.end());
        QCOMPARE(loaded, (std::vector<int>{0, 2, 3}));
        // Every index up to LastIndex is cross-checked, so IsLoaded and LoadedIndices must agree
        // on unloaded indices too.
        for (int i = 0; i <= pool.LastIndex(); ++i)
            QCOMPARE(pool.IsLoaded(i), std::count(loaded.begin(), loaded.end(), i) == 1);
    }

    void referenceFailsOnceItsElementIsGone() {
        Scene scene;
        SpritePool pool(scene, "picEnemy2", "enemy", 3, 1050, 915);
        // A default SpriteRef points at no pool, and -> on it must throw.
        SpriteRef empty;
        QVERIFY_THROWS_EXCEPTION(PlatformError, (void)empty->Top);
        pool.Load(2);
        SpriteRef ref{&pool, 2};
        ref->Top = 50;
        QCOMPARE(pool(2).Top, 50.f);
        // Unload through the ref unloads element 2 of the pool. After that, both access and a
        // second Unload through the same ref throw.
        ref.Unload();
        QVERIFY_THROWS_EXCEPTION(PlatformError, (void)ref->Top);
        QVERIFY_THROWS_EXCEPTION(PlatformError, ref.Unload());
    }

    // The fuzz targets play thousands of games on one world: a pool reset after play is the pool
    // as made, and what is loaded into it next comes out as in a new one, in the same place in
    // the painting order and as the same placement.
    void resetPoolsAreAsNewlyMade() {
        // Compares every Sprite field that play could change, including z, look and placements.
        const auto sameSprite = [](const Sprite& a, const Sprite& b) {
            return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width &&
                   a.Height == b.Height && a.Visible == b.Visible && a.z == b.z &&
                   a.look == b.look && a.placements == b.placements;
        };
        // Building scene and pools in one struct makes used and fresh in the same order, with the
        // same arguments.
        struct Pools {
            Scene scene;
            SpritePool ships{scene, "Unit", "ship", 1, 900, 990};
            SpritePool lasers{scene, "img_plLaser", "laser", 200, 75, 390};
        };
        Pools used, fresh;
        // Element 0 of ships is moved, given a new look and sent back; lasers get loads, a shown
        // element, a new look and an unload. Reset must undo all of these.
        used.ships(0).Left = 500;
        used.ships.SetLook(0, "ship gold");
        used.ships.SendToBack(0);
        for (int i : {3, 70, 199})
            used.lasers.Load(i);
        used.lasers(70).Visible = true;
        used.lasers.AddLook("laser blue");
        used.lasers.Unload(3);
        used.ships.Reset();
        used.lasers.Reset();
        used.scene.Reset();

        // Each reset pool is compared with its newly made twin: loaded indices, pictures and
        // element 0.
        for (auto [reset, made] :
             {std::pair{&used.ships, &fresh.ships}, std::pair{&used.lasers, &fresh.lasers}}) {
            QCOMPARE(reset->LoadedIndices(), made->LoadedIndices());
            QCOMPARE(reset->Pictures(), made->Pictures());
            QVERIFY(sameSprite((*reset)(0), (*made)(0)));
        }
        // Loading the same indices into both pools must give equal sprites, so nothing counted
        // before the reset carries over.
        for (int i : {3, 70, 199}) {
            QVERIFY(!used.lasers.IsLoaded(i));
            used.lasers.Load(i);
            fresh.lasers.Load(i);
            QVERIFY2(sameSprite(used.lasers(i), fresh.lasers(i)), qPrintable(QString::number(i)));
        }
        // SendToBack after the reset must give the same z in both, so the earlier SendToBack on
        // used left no trace.
        used.ships.SendToBack(0);
        fresh.ships.SendToBack(0);
        QCOMPARE(used.ships(0).z, fresh.ships(0).z);
    }

    void sendToBackPaintsBehindEverything() {
        Scene scene;
        SpritePool ships(scene, "Unit", "ship", 1, 900, 990);
        SpritePool explosions(scene, "img_plExpl", "expl", 1, 765, 780);
        // explosions is made after ships, yet SendToBack(0) must give its element 0 a smaller z
        // than that of ships' element 0.
        explosions.SendToBack(0);
        QVERIFY(explosions(0).z < ships(0).z);
    }
};

QTEST_GUILESS_MAIN(SpritesTest)
#include "tst_sprites.moc"
