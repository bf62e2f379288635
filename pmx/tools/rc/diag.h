// diag.h - source locations and the one error type of pmxrc.
//
// Every problem in the input is thrown as an Error carrying the file and line
// it was found at; main prints it as "file:line: error: message".
#pragma once

#include <stdexcept>
#include <string>

namespace pmxrc {

struct Location {
    std::string file;
    int line = 0;
};

class Error : public std::runtime_error {
public:
    Error(Location where, const std::string &message)
        : std::runtime_error(message), where_(std::move(where)) {}
    const Location &where() const { return where_; }
    // "file:line: error: message" (without the line part when there is none).
    std::string describe() const
    {
        std::string s = where_.file;
        if (where_.line > 0) s += ":" + std::to_string(where_.line);
        if (!s.empty()) s += ": ";
        return s + "error: " + what();
    }

private:
    Location where_;
};

} // namespace pmxrc
