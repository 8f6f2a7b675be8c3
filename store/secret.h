#pragma once
// Memory that held a password, a key or deciphered records is zeroed before it is given back,
// so a later allocation, a swap file or a crash dump does not carry it on.
#include <cstddef>
#include <string>
#include <string_view>

namespace torvane {

// Zeroes size bytes in a way the compiler may not drop as a dead store.
void WipeBytes(void* bytes, size_t size);
// Zeroes the text's bytes and empties it.
void WipeString(std::string& text);

// A fixed-size buffer of secret bytes, zeroed when it is resized or goes away. It never grows
// behind the caller's back, so no copy of its bytes is left elsewhere in the heap.
class SecretBuffer {
public:
    SecretBuffer() = default;
    explicit SecretBuffer(size_t size) { Resize(size); }
    ~SecretBuffer() { Clear(); }
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

    // The old bytes are wiped; the new ones are zero.
    void Resize(size_t size);
    void Clear() { Resize(0); }

    unsigned char* Data() { return data_; }
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }
    std::string_view View() const { return {reinterpret_cast<const char*>(data_), size_}; }

private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace torvane
