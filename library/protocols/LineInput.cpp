// Reading reply lines.
#include "library/protocols/LineInput.h"

#include "library/streams/HTPump.h"

HTLineRead HTReadLine(std::string &line, size_t keep)
{
    line.clear();
    bool any = false;
    for (;;) {
        int c = HTGetCharacter();
        if (c < 0) {
            if (HTGetCharacter_interrupted)
                return HTLineRead::Interrupted;
            return any ? HTLineRead::Line : HTLineRead::End;
        }
        any = true;
        if (c == '\n')
            return HTLineRead::Line;
        if (line.size() < keep)
            line.push_back(static_cast<char>(c));
    }
}
