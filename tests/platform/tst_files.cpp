// The program folder's files, read by position: one table of cases against the disk and against
// the in-memory fake that every other test reads through, so the fake refuses what the disk does.

#include "Fakes.h"
#include "platform/QtFiles.h"
#include "ports/ByteFile.h"
#include "ports/GameError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// A folder holding "data" with six bytes and a subfolder "sub", on disk or in memory.
struct Folder {
    virtual ~Folder() = default;
    virtual Files& files() = 0;
    virtual std::string Path(const std::string& name) const = 0;
};

struct DiskFolder : Folder {
    // The temporary directory is declared before disk, so it is built first and removed last,
    // after the case and the QtFiles object are done with it.
    QTemporaryDir dir;
    QtFiles disk;
    DiskFolder() {
        QFile data(dir.filePath("data"));
        // A folder missing "data" or "sub" throws here, so no case runs against a half-built
        // layout.
        if (!data.open(QIODevice::WriteOnly) || data.write("abcdef") != 6 ||
            !QDir(dir.path()).mkdir("sub"))
            throw std::runtime_error("cannot lay out the test folder");
    }
    Files& files() override { return disk; }
    std::string Path(const std::string& name) const override {
        // The name is joined under the temporary folder, so "data" reaches the six bytes written
        // above.
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
};

struct MemoryFolder : Folder {
    FakeFiles fake;
    MemoryFolder() {
        // Path is virtual, but called from this constructor it resolves to MemoryFolder's own,
        // giving "/folder/data" as the key that the cases later ask for.
        fake.contents[Path("data")] = "abcdef";
        fake.folders.insert(Path("sub"));
    }
    Files& files() override { return fake; }
    std::string Path(const std::string& name) const override { return "/folder/" + name; }
};

using Case = std::function<void(Folder&)>;

} // namespace

// Registers the std::function type so it can be a QTest data column and be fetched back in the
// test slot.
Q_DECLARE_METATYPE(Case)

class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void sameRulesOnDiskAndInMemory_data() {
        QTest::addColumn<bool>("onDisk");
        QTest::addColumn<Case>("check");
        const std::vector<std::pair<const char*, Case>> cases = {
            {"positions count from 1",
             [](Folder& f) {
                 ByteFile file(f.files(), f.Path("data"));
                 // Positions count from 1, so Seek(2) lands on 'b'; reading three bytes leaves the
                 // position on the fifth byte, 'e'.
                 file.Seek(2);
                 QCOMPARE(file.ReadText(3), std::string("bcd"));
                 QCOMPARE(file.ReadByte(), uint8_t('e'));
             }},
            {"past the end reads zeros",
             [](Folder& f) {
                 ByteFile file(f.files(), f.Path("data"));
                 file.Seek(5);
                 // From position 5 only "ef" remain of the six bytes; the two bytes beyond the end
                 // come back as zeros rather than an error.
                 QCOMPARE(file.ReadText(4), std::string("ef\0\0", 4));
                 file.Seek(1000);
                 QCOMPARE(file.ReadInt32(), 0);
             }},
            {"little-endian numbers",
             [](Folder& f) {
                 ByteFile file(f.files(), f.Path("data"));
                 file.Seek(1);
                 // The bytes 'a' to 'd' are 0x61 to 0x64, lowest first, which gives 0x64636261.
                 QCOMPARE(file.ReadInt32(), int32_t(0x64636261));
             }},
            {"a position below 1 fails",
             [](Folder& f) {
                 ByteFile file(f.files(), f.Path("data"));
                 QVERIFY_THROWS_EXCEPTION(PlatformError, file.Seek(0));
             }},
            {"a missing file is created empty",
             [](Folder& f) {
                 QVERIFY_THROWS_EXCEPTION(PlatformError, f.files().Length(f.Path("new")));
                 // Measuring the missing file failed just above, yet opening it creates it, so
                 // afterwards its length is 0.
                 ByteFile file(f.files(), f.Path("new"));
                 file.Seek(1);
                 QCOMPARE(file.ReadByte(), uint8_t(0));
                 QCOMPARE(f.files().Length(f.Path("new")), 0LL);
             }},
            {"a folder can be neither read nor measured",
             [](Folder& f) {
                 QVERIFY_THROWS_EXCEPTION(PlatformError, ByteFile(f.files(), f.Path("sub")));
                 QVERIFY_THROWS_EXCEPTION(PlatformError, f.files().Length(f.Path("sub")));
             }},
            {"lengths in bytes",
             [](Folder& f) { QCOMPARE(f.files().Length(f.Path("data")), 6LL); }},
        };
        // Each case is added twice, as rows named like "disk: lengths in bytes" and "memory:
        // lengths in bytes".
        for (const bool onDisk : {true, false})
            for (const auto& [name, check] : cases)
                QTest::addRow("%s: %s", onDisk ? "disk" : "memory", name) << onDisk << check;
    }
    void sameRulesOnDiskAndInMemory() {
        QFETCH(bool, onDisk);
        QFETCH(Case, check);
        std::unique_ptr<Folder> folder;
        // A fresh folder is built for each row, so the file "new" made by one case is never seen
        // by another.
        if (onDisk)
            folder = std::make_unique<DiskFolder>();
        else
            folder = std::make_unique<MemoryFolder>();
        check(*folder);
    }
};

QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
