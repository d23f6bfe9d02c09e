#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A fuzzed command line: the arguments after the program's name, each ended by a zero byte
// (the last one may go without).
class ArgumentList {
  public:
    ArgumentList(const char* programName, const std::uint8_t* data, std::size_t size) {
        std::string current;
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0) {
                words_.push_back(current);
                current.clear();
            } else {
                current.push_back(static_cast<char>(data[i]));
            }
        }
        if (!current.empty()) {
            words_.push_back(current);
        }
        argv_.push_back(programName);
        for (const std::string& word : words_) {
            argv_.push_back(word.c_str());
        }
    }

    int argc() const { return static_cast<int>(argv_.size()); }
    const char* const* argv() const { return argv_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<const char*> argv_;
};

// Reports a broken promise of a parser and ends the run, so that libFuzzer keeps the input.
void failCheck(const char* what);
