// test_native links nothing of the program but libdl, while the real-module loader installs its
// table through lime::system::installNative; the table's few definitions are compiled in here.
#include "lime/system/NativeApi.cpp"
