// The header of a strong data file, which comes from whoever handed the file over: it is read
// without deriving anything, anything accepted stays within the limits, and a header that reads
// is written back byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/strong_file.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torvane;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    StrongHeader header;
    const StrongHeaderStatus status = ReadStrongHeader(file, header);
    if (status != StrongHeaderStatus::Valid) return 0;
    Require(size >= kStrongHeaderSize + kStrongTagSize);
    Require(StrongParamsAccepted(header.params));
    Require(header.params.memoryKiB <= 1024u * 1024u && header.params.iterations <= 64 && header.params.lanes <= 16);
    Require(FormatStrongHeader(header) == file.substr(0, kStrongHeaderSize));
    const StrongParams save = StrongParamsForSave(header.params);
    Require(StrongParamsAccepted(save) && save.memoryKiB >= header.params.memoryKiB &&
            save.iterations >= header.params.iterations);
    return 0;
}
