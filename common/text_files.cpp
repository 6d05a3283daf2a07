// Text files read line by line and written with CR LF, failures as DOS codes.
#include "common/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "common/file_names.h"

namespace pv {
namespace {

constexpr int CtrlZ = 26;
constexpr int EndOfFile = -1;
// Room for 255 characters of four UTF-8 bytes each; a longer line's rest is skipped.
constexpr std::size_t RawLineLimit = ShortTextLimit * 4;

bool DirectoryOf(const std::string& path, std::string& directory) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    directory = path.substr(0, slash);
    return true;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Drops a UTF-8 sequence that the length limit cut in two.
std::string_view WithoutCutSequence(std::string_view raw) {
    std::size_t back = 0;
    while (back < 3 && back < raw.size() &&
           (static_cast<unsigned char>(raw[raw.size() - 1 - back]) & 0xC0) == 0x80) {
        ++back;
    }
    if (back < raw.size() && static_cast<unsigned char>(raw[raw.size() - 1 - back]) >= 0xC0) {
        return raw.substr(0, raw.size() - 1 - back);
    }
    return raw;
}

bool IsLineEndOrMark(unsigned char c) {
    return c == '\r' || c == '\n' || c == CtrlZ;
}

}  // namespace

Dos::Error DosErrorCode(int errnoValue, const std::string& path) {
    switch (errnoValue) {
        case 0:
            return Dos::None;
        case ENOENT: {
            std::string directory;
            return DirectoryOf(path, directory) && !IsDirectory(directory) ? Dos::PathNotFound
                                                                           : Dos::FileNotFound;
        }
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return Dos::PathNotFound;
        case EMFILE:
        case ENFILE:
            return Dos::TooManyOpenFiles;
        case EACCES:
        case EISDIR:
        case EPERM:
            return Dos::AccessDenied;
        case EBADF:
            return Dos::InvalidHandle;
        case ENOMEM:
            return Dos::NotEnoughMemory;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Dos::DiskWriteError;
        case EROFS:
            return Dos::WriteProtected;
        case ENXIO:
        case ENODEV:
            return Dos::DriveNotReady;
        case EIO:
            return Dos::DeviceWriteFault;
        default:
            return Dos::AccessDenied;
    }
}

namespace {

// A failed read: the codes that speak of writing have their reading counterparts.
Dos::Error ReadFailureCode(int errnoValue) {
    const Dos::Error code = DosErrorCode(errnoValue);
    if (code == Dos::DeviceWriteFault) return Dos::DeviceReadFault;
    if (code == Dos::None || code == Dos::DiskWriteError) return Dos::DiskReadError;
    return code;
}

// A file, or a device with a file behind it, for writing.
Dos::Error OpenForWriting(const ShortText& name, std::FILE*& file) {
    const std::string path = SystemPath(name);
    if (path.empty()) return Dos::AccessDenied;  // a device without a file
    if (IsDeviceName(name)) {
        // A device is opened, never created: a missing printer must not turn
        // into a plain file under /dev that swallows the output.
        const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return DosErrorCode(errno, path);
        file = fdopen(fd, "wb");
        if (file != nullptr) return Dos::None;
        const int error = errno;
        close(fd);
        return DosErrorCode(error, path);
    }
    file = std::fopen(path.c_str(), "wbe");
    return file == nullptr ? DosErrorCode(errno, path) : Dos::None;
}

}  // namespace

TextReader::~TextReader() {
    Close();
}

Dos::Error TextReader::Open(const ShortText& name) {
    Close();
    if (IsConsoleName(name)) {
        OpenStandardInput();
        return Dos::None;
    }
    const std::string path = SystemPath(name);
    if (path.empty()) return Dos::FileNotFound;
    return OpenPath(path);
}

Dos::Error TextReader::OpenPath(const std::string& path) {
    Close();
    // Without waiting: a named pipe would hold the open until a writer came.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return DosErrorCode(errno, path);
    struct stat info {};
    const int flags = fcntl(fd, F_GETFL);
    // Only a file is sure to end: a device, a pipe or a socket could wait for
    // ever or never end, and a directory is no text.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return Dos::AccessDenied;
    }
    file_ = fdopen(fd, "rb");
    if (file_ == nullptr) {
        const Dos::Error code = DosErrorCode(errno, path);
        close(fd);
        return code;
    }
    ownsFile_ = true;
    raw_.reserve(RawLineLimit);
    return Dos::None;
}

void TextReader::OpenStandardInput() {
    Close();
    file_ = stdin;
    ownsFile_ = false;
    raw_.reserve(RawLineLimit);
}

bool TextReader::IsOpen() const {
    return file_ != nullptr;
}

int TextReader::Fill() {
    if (file_ == nullptr || ended_) return 0;
    // Standard input is read a byte at a time: what the text does not use
    // stays there for the console, which reads the same descriptor.
    const std::size_t wanted = ownsFile_ ? sizeof buffer_ : 1;
    ssize_t got = 0;
    do {
        got = read(fileno(file_), buffer_, wanted);
    } while (got < 0 && errno == EINTR);
    bufferStart_ += static_cast<int64_t>(length_);
    position_ = 0;
    length_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (got < 0) {
        readError_ = ReadFailureCode(errno);
        ended_ = true;
    }
    return static_cast<int>(length_);
}

int TextReader::Peek() {
    if (ended_) return EndOfFile;
    if (position_ >= length_ && Fill() == 0) {
        ended_ = true;
        return EndOfFile;
    }
    return buffer_[position_];
}

int TextReader::Get() {
    const int c = Peek();
    if (c != EndOfFile) ++position_;
    return c;
}

bool TextReader::AtEnd() {
    const int c = Peek();
    if (c == CtrlZ && EndMarkAt(position_)) ended_ = true;
    return ended_;
}

bool TextReader::EndMarkAt(std::size_t index) {
    if (!ownsFile_) return StandardInputEndsAt(index);
    const int64_t at = bufferStart_ + static_cast<int64_t>(index);
    if (textResumes_ > at) return false;
    for (std::size_t i = index + 1; i < length_; ++i) {
        if (!IsLineEndOrMark(buffer_[i])) {
            textResumes_ = bufferStart_ + static_cast<int64_t>(i);
            return false;
        }
    }
    // The rest of the file is looked at where it lies, the reading stays where it is.
    int64_t offset = bufferStart_ + static_cast<int64_t>(length_);
    std::array<unsigned char, 512> ahead;
    for (;;) {
        const ssize_t got = pread(fileno(file_), ahead.data(), ahead.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) return true;
        if (got < 0) return false;  // the reading meets the failure itself
        for (ssize_t i = 0; i < got; ++i) {
            if (!IsLineEndOrMark(ahead[static_cast<std::size_t>(i)])) {
                textResumes_ = offset + i;
                return false;
            }
        }
        offset += got;
    }
}

bool TextReader::ReadLine(ShortText& line) {
    line.clear();
    if (AtEnd()) return false;
    std::string& raw = raw_;  // room reserved at the open
    raw.clear();
    bool cut = false;
    for (;;) {
        if (Peek() == EndOfFile) break;
        // The run of the buffer up to the first line end or character 26.
        const unsigned char* start = buffer_ + position_;
        const unsigned char* stop = buffer_ + length_;
        for (const int mark : {int{'\n'}, int{'\r'}, CtrlZ}) {
            const void* found = std::memchr(start, mark, static_cast<std::size_t>(stop - start));
            if (found != nullptr) stop = static_cast<const unsigned char*>(found);
        }
        const auto run = static_cast<std::size_t>(stop - start);
        const std::size_t room = RawLineLimit - raw.size();
        raw.append(reinterpret_cast<const char*>(start), std::min(run, room));
        cut = cut || run > room;
        position_ += run;
        if (position_ == length_) continue;
        const unsigned char end = buffer_[position_];
        if (end == CtrlZ) {
            if (EndMarkAt(position_)) break;  // left for AtEnd
            // Text follows: the character is part of the line, never a silent end.
            cut = cut || raw.size() == RawLineLimit;
            if (!cut) raw.push_back(static_cast<char>(end));
            ++position_;
            continue;
        }
        ++position_;
        if (end == '\r' && Peek() == '\n') Get();
        break;
    }
    if (readError_ != Dos::None) return false;
    std::string_view text = cut ? WithoutCutSequence(raw) : std::string_view(raw);
    // Many editors open a UTF-8 file with a byte-order mark; it is no part of the text.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (firstLine_ && text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
    }
    firstLine_ = false;
    ++linesRead_;
    if (IsNonAsciiUtf8(text)) {
        line = Short(Utf8ToCp437(text));
    } else {
        line.assign(text.substr(0, ShortTextLimit));  // into the caller's room, no copy made
    }
    return true;
}

// Standard input cannot be looked at where it lies: the line ends after the
// mark are read into the buffer, up to the first other byte, which is text the
// reading goes on with anyway. Only they are taken from the console.
bool TextReader::StandardInputEndsAt(std::size_t index) {
    for (std::size_t i = index + 1;; ++i) {
        if (i == length_) {
            if (length_ == sizeof buffer_) return false;  // too many to hold: read on
            ssize_t got = 0;
            do {
                got = read(fileno(file_), buffer_ + length_, 1);
            } while (got < 0 && errno == EINTR);
            if (got == 0) return true;
            if (got < 0) {
                readError_ = ReadFailureCode(errno);
                return true;
            }
            ++length_;
        }
        if (!IsLineEndOrMark(buffer_[i])) return false;
    }
}

void TextReader::Close() {
    if (file_ != nullptr && ownsFile_) std::fclose(file_);
    file_ = nullptr;
    ownsFile_ = false;
    ended_ = false;
    firstLine_ = true;
    linesRead_ = 0;
    readError_ = Dos::None;
    position_ = 0;
    length_ = 0;
    bufferStart_ = 0;
    textResumes_ = -1;
}

TextWriter::~TextWriter() {
    Close();
}

Dos::Error TextWriter::Create(const ShortText& name) {
    Close();
    if (IsConsoleName(name)) {
        UseStandardOutput();
        return Dos::None;
    }
    std::FILE* file = nullptr;
    if (const Dos::Error code = OpenForWriting(name, file); code != 0) {
        return code;
    }
    file_ = file;
    ownsFile_ = true;
    error_ = Dos::None;
    return Dos::None;
}

Dos::Error TextWriter::CreatePath(const std::string& path) {
    Close();
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (file == nullptr) return DosErrorCode(errno, path);
    file_ = file;
    ownsFile_ = true;
    error_ = Dos::None;
    return Dos::None;
}

void TextWriter::UseStandardOutput() {
    Close();
    file_ = stdout;
    ownsFile_ = false;
    error_ = Dos::None;
}

bool TextWriter::IsOpen() const {
    return file_ != nullptr;
}

bool TextWriter::Write(std::string_view text) {
    if (file_ == nullptr) {
        if (error_ == Dos::None) error_ = Dos::FileNotOpen;
        return false;
    }
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size()) return true;
    Remember(errno);
    return false;
}

void TextWriter::Remember(int errnoValue) {
    const Dos::Error code = DosErrorCode(errnoValue);
    if (error_ == Dos::None) error_ = code != Dos::None ? code : Dos::DiskWriteError;
}

bool TextWriter::WriteLineEnd() {
    return Write("\r\n");
}

Dos::Error TextWriter::TakeError() {
    const Dos::Error error = error_;
    error_ = Dos::None;
    return error;
}

Dos::Error TextWriter::Flush() {
    if (file_ != nullptr && std::fflush(file_) != 0) Remember(errno);
    return TakeError();
}

Dos::Error TextWriter::Close() {
    if (file_ == nullptr) return TakeError();
    if (std::fflush(file_) != 0) Remember(errno);
    if (ownsFile_ && std::fclose(file_) != 0) Remember(errno);
    file_ = nullptr;
    ownsFile_ = false;
    return TakeError();
}

}  // namespace pv
