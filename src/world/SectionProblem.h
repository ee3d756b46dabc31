#pragma once
// One reason a section file (or the set of them) is not usable, with the file and the line to look at.

#include <string>

#include "engine/core/Strings.h"

namespace game {

struct SectionProblem {
    std::string File;  // the file's name, without its folder
    int Line = 0;      // 0 when the problem has no line of its own
    std::string Reason;

    // "File:Line: Reason", or "File: Reason" without a line. Keys and names quoted from the file may
    // hold any bytes: control bytes are shown as \xNN, so the text prints whole and safely.
    std::string ToString() const {
        std::string text = engine::Strings::Printable(File, std::string::npos);
        if (Line > 0) text += ":" + std::to_string(Line);
        text += ": ";
        text += engine::Strings::Printable(Reason, std::string::npos);
        return text;
    }
};

}  // namespace game
