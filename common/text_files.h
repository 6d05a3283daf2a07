// Text files as the programs read and write them: lines of at most 255 code
// page 437 characters, any of CR LF / LF / CR read, CR LF written, character 26
// ending the text where only line ends follow it, and every failure given as a
// DOS error code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/short_text.h"

namespace pv {

// The DOS error codes the file layer gives, numbered as the failure report
// shows them (its message table has the rest).
namespace Dos {
enum Error : uint16_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    NotEnoughMemory = 8,
    DiskReadError = 100,
    DiskWriteError = 101,  // the disk is full, too
    FileNotOpen = 103,
    WriteProtected = 150,
    DriveNotReady = 152,
    DeviceWriteFault = 160,
    DeviceReadFault = 161,
};
}  // namespace Dos

// The DOS error of an errno value. `path` tells FileNotFound from
// PathNotFound for ENOENT.
Dos::Error DosErrorCode(int errnoValue, const std::string& path = {});

class TextReader {
  public:
    TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    // Opens a file by name for reading, without waiting: a device, a named
    // pipe or a socket is refused (AccessDenied), as is a directory.
    Dos::Error Open(const ShortText& name);
    // Opens a Linux path as it is: no device names, no code page.
    Dos::Error OpenPath(const std::string& path);
    // Reads standard input (the console as a file).
    void OpenStandardInput();
    bool IsOpen() const;
    // The next line, cut to 255 characters; UTF-8 lines decoded to code page 437.
    // False at the end of the text, and when a read fails: then ReadError
    // says why and the text ends there (the line being read is lost).
    bool ReadLine(ShortText& line);
    bool AtEnd();
    // How many lines ReadLine has given since the open: the number of the last one.
    int LinesRead() const { return linesRead_; }
    void Close();
    Dos::Error ReadError() const { return readError_; }

  private:
    int Fill();
    int Peek();
    int Get();
    // Character 26 at buffer_[index] ends the text: only line ends (and more
    // of it) follow. Elsewhere it is a character of the text.
    bool EndMarkAt(std::size_t index);
    bool StandardInputEndsAt(std::size_t index);

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool ended_ = false;
    bool firstLine_ = true;  // a byte-order mark may open it
    int linesRead_ = 0;
    Dos::Error readError_ = Dos::None;
    unsigned char buffer_[2048];
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    int64_t bufferStart_ = 0;   // the file offset of buffer_[0]
    int64_t textResumes_ = -1;  // where text was last seen after a character 26
    std::string raw_;           // the line being read, kept so that reading allocates once
};

class TextWriter {
  public:
    TextWriter() = default;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();

    // Creates or truncates a file, or opens a device.
    Dos::Error Create(const ShortText& name);
    // Creates or truncates a Linux path as it is.
    Dos::Error CreatePath(const std::string& path);
    // Writes to standard output (the console as a file).
    void UseStandardOutput();
    bool IsOpen() const;
    // Code page 437 bytes as they are; false and a remembered error on failure.
    bool Write(std::string_view text);
    bool WriteLineEnd();  // CR LF
    // The first failure since the last call; clears it.
    Dos::Error TakeError();
    // Pushes the buffered text out.
    Dos::Error Flush();
    // Flushes and closes.
    Dos::Error Close();

  private:
    // Keeps the first failure only.
    void Remember(int errnoValue);

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    Dos::Error error_ = Dos::None;
};

}  // namespace pv
