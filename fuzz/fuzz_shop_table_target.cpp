// libFuzzer target: see fuzz::ShopTable in fuzz/fuzz_entries.h.
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunOrAbort(fuzz::ShopTable, data, size);
}
