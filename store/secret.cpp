#include "store/secret.h"

#include <cstring>
#include <new>

namespace torvane {

namespace {

// Called through a volatile pointer: the compiler cannot know it is memset, so it cannot prove
// the stores dead and leave them out before the memory is freed.
void* (*const volatile kMemset)(void*, int, size_t) = std::memset;

}  // namespace

void WipeBytes(void* bytes, size_t size) {
    if (bytes && size > 0) kMemset(bytes, 0, size);
}

void WipeString(std::string& text) {
    // Bytes past the end, left by a longer text before, are as secret: growing to the capacity
    // (which never moves the text) makes them part of it.
    text.resize(text.capacity());
    WipeBytes(text.data(), text.size());
    text.clear();
}

void SecretBuffer::Resize(size_t size) {
    unsigned char* fresh = size > 0 ? new unsigned char[size]() : nullptr;
    WipeBytes(data_, size_);
    delete[] data_;
    data_ = fresh;
    size_ = size;
}

}  // namespace torvane
