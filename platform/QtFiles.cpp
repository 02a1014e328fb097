#include "QtFiles.h"

#include "ports/GameError.h"

#include <QFile>

namespace {

class QtOpenFile : public OpenFile {
public:
    explicit QtOpenFile(const std::string& path) : file_(QString::fromStdString(path)) {
        if (!file_.exists() && file_.open(QIODevice::WriteOnly))
            file_.close(); // the game creates a missing data file empty, then finds nothing in it
        if (!file_.open(QIODevice::ReadOnly))
            throw PlatformError("File not found: " + path);
        size_ = file_.size();
    }
    long long Size() const override { return size_; }
    void ReadAt(long long offset, unsigned char* buffer, int length) override {
        if (file_.pos() == offset || file_.seek(offset))
            file_.read(reinterpret_cast<char*>(buffer), length);
    }

private:
    QFile file_;
    long long size_ = 0;
};

} // namespace

std::unique_ptr<OpenFile> QtFiles::Open(const std::string& path) {
    return std::make_unique<QtOpenFile>(path);
}

long long QtFiles::Length(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError("File not found: " + path);
    return file.size();
}
