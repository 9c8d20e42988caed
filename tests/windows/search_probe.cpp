// Loads the native module named on the command line the way the program does and prints the
// loader's error text; the planted stand-ins print which copy was opened.
#include "lime/system/NativeLibrary.hpp"
#include "runtime/Error.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    try {
        lime::system::NativeLibrary::load(argv[1]);
        std::puts("installed");
    } catch (const runtime::Error& e) {
        std::printf("%s\n", e.text().c_str());
    }
    return 0;
}
