// Prints the program's arguments as the media layer reads them (from the command line, in UTF-8),
// one per line between brackets, so that empty arguments show.
#include "lime/system/System.hpp"

#include <cstdio>

int main() {
    for (const std::string& argument : lime::system::System::programArguments())
        std::printf("[%s]\n", argument.c_str());
    return 0;
}
