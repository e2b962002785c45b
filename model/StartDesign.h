// The design a run starts with: the recovery copy when the last run did not
// close normally, else the working copy.
#pragma once

#include "model/CourseModel.h"

#include <cstdint>
#include <string>

struct StartDesign {
    enum Source { Defaults, WorkingCopy, RecoveryCopy };
    Source source = Defaults;
    int64_t recoveryWritten = 0;  // when the taken recovery copy was last written, seconds since 1970
    std::string recoveryMovedTo;  // an unreadable recovery copy was renamed to this path
    std::string workingMovedTo;   // an unreadable working copy was renamed to this path
};

// Reads the start design into `m`. A recovery copy (none when its path is
// empty) means the last run ended without a normal close: its design is taken
// when it reads. Otherwise the working copy's design is taken; with neither the
// model keeps what it holds. A file that exists but does not read is renamed
// to "<path>.unreadable-<stamp>", so nothing written later replaces what it
// still holds; the working copy is checked so even when the recovery copy was
// taken.
StartDesign LoadStartDesign(CourseModel& m, const std::string& workingCopy, const std::string& recoveryCopy,
                            const LOGFONT& defaultFont, const std::string& stamp);
