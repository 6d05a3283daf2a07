// Text files as the programs read and write them: lines of at most 255 code
// page 437 characters, any of CR LF / LF / CR read, CR LF written, character 26
// ending the text, and every failure given as a DOS error code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/short_text.h"

namespace pv {

// DOS error code of an errno value (2 not found, 3 path not found, 5 access
// denied, 101 disk full, ...). `path` tells 2 from 3 for ENOENT.
int DosErrorCode(int errnoValue, const std::string& path = {});

class TextReader {
  public:
    TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    // Opens a file or device by name for reading; 0 or a DOS error code.
    int Open(const ShortText& name);
    // Reads standard input (the console as a file).
    void OpenStandardInput();
    bool IsOpen() const;
    // The next line, cut to 255 characters; UTF-8 lines decoded to code page 437.
    // False at the end of the text.
    bool ReadLine(ShortText& line);
    bool AtEnd();
    void Close();
    // A failed read ends the run as a run-time failure, unless the caller
    // asks to be told: then the text ends there and ReadError gives the code.
    void HandBackReadFailures() { handBack_ = true; }
    int ReadError() const { return readError_; }

  private:
    int Fill();
    int Peek();
    int Get();

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool ended_ = false;
    bool firstLine_ = true;  // a byte-order mark may open it
    bool handBack_ = false;
    int readError_ = 0;
    unsigned char buffer_[2048];
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::string raw_;  // the line being read, kept so that reading allocates once
};

class TextWriter {
  public:
    TextWriter() = default;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();

    // Creates or truncates a file, or opens a device; 0 or a DOS error code.
    int Create(const ShortText& name);
    // Writes to standard output (the console as a file).
    void UseStandardOutput();
    bool IsOpen() const;
    // Code page 437 bytes as they are; false and a remembered error on failure.
    bool Write(std::string_view text);
    bool WriteLineEnd();  // CR LF
    // The first failure since the last call, as a DOS code (0 for none); clears it.
    int TakeError();
    // Pushes the buffered text out; 0 or a DOS error code.
    int Flush();
    // Flushes and closes; 0 or a DOS error code.
    int Close();

  private:
    // Keeps the first failure only.
    void Remember(int errnoValue);

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    int error_ = 0;
};

}  // namespace pv
