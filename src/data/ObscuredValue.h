#pragma once
// A value kept in memory in a masked form so that a memory scanner does not
// find the player's numbers as plain bytes. Each instance draws its own key;
// reads unmask, writes re-mask under a fresh key. To the game it behaves like
// a plain value of its type.

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace tw {

namespace obscured_detail {

/// A cheap, thread-safe source of mask keys (splitmix64 over a shared counter).
inline uint64_t NextKey() {
    static std::atomic<uint64_t> state{0x9E3779B97F4A7C15ull ^
                                       static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&state))};
    uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z == 0 ? 0x5DEECE66Dull : z;
}

}  // namespace obscured_detail

template <typename T>
class ObscuredValue {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>,
                  "ObscuredValue holds numbers, flags, enums and strings");
    static_assert(sizeof(T) <= sizeof(uint64_t));

public:
    ObscuredValue() : ObscuredValue(T{}) {}
    ObscuredValue(T value) { Set(value); }  // NOLINT: implicit by design
    ObscuredValue(const ObscuredValue& other) : ObscuredValue(other.Get()) {}
    ObscuredValue& operator=(const ObscuredValue& other) {
        Set(other.Get());
        return *this;
    }
    ObscuredValue& operator=(T value) {
        Set(value);
        return *this;
    }

    T Get() const {
        uint64_t bits = masked_ ^ key_;
        T value;
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }
    void Set(T value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        key_ = obscured_detail::NextKey();
        masked_ = bits ^ key_;
    }
    operator T() const { return Get(); }  // NOLINT: implicit by design

    ObscuredValue& operator+=(T d) requires std::is_arithmetic_v<T> {
        Set(static_cast<T>(Get() + d));
        return *this;
    }
    ObscuredValue& operator-=(T d) requires std::is_arithmetic_v<T> {
        Set(static_cast<T>(Get() - d));
        return *this;
    }

    /// The masked bits as stored; for tests that check nothing is kept in the clear.
    uint64_t MaskedBits() const { return masked_; }

private:
    uint64_t key_ = 0;
    uint64_t masked_ = 0;
};

template <>
class ObscuredValue<std::string> {
public:
    ObscuredValue() { Set({}); }
    ObscuredValue(std::string_view value) { Set(value); }    // NOLINT: implicit by design
    ObscuredValue(const char* value) { Set(value); }         // NOLINT: implicit by design
    ObscuredValue(const std::string& value) { Set(value); }  // NOLINT: implicit by design
    ObscuredValue(const ObscuredValue& other) { Set(other.Get()); }
    ObscuredValue& operator=(const ObscuredValue& other) {
        Set(other.Get());
        return *this;
    }
    ObscuredValue& operator=(std::string_view value) {
        Set(value);
        return *this;
    }
    ObscuredValue& operator=(const char* value) {
        Set(value);
        return *this;
    }
    ObscuredValue& operator=(const std::string& value) {
        Set(value);
        return *this;
    }

    std::string Get() const {
        std::string out = masked_;
        Apply(out);
        return out;
    }
    void Set(std::string_view value) {
        key_ = obscured_detail::NextKey();
        masked_.assign(value.data(), value.size());
        Apply(masked_);
    }
    operator std::string() const { return Get(); }  // NOLINT: implicit by design
    bool empty() const { return masked_.empty(); }
    size_t size() const { return masked_.size(); }

    friend bool operator==(const ObscuredValue& a, std::string_view b) { return a.Get() == b; }
    friend bool operator==(const ObscuredValue& a, const char* b) { return a.Get() == b; }
    friend bool operator==(const ObscuredValue& a, const std::string& b) { return a.Get() == b; }
    friend bool operator==(const ObscuredValue& a, const ObscuredValue& b) {
        return a.Get() == b.Get();
    }

    /// The masked bytes as stored; for tests that check nothing is kept in the clear.
    const std::string& MaskedBytes() const { return masked_; }

private:
    // Byte i is XORed with a key stream drawn from the instance key, so equal
    // bytes at different places do not mask to the same value.
    void Apply(std::string& bytes) const {
        uint64_t k = key_;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i % 8 == 0) {
                k = std::rotl(k * 0x9E3779B97F4A7C15ull + i, 17) ^ key_;
            }
            bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^
                                         static_cast<unsigned char>(k >> ((i % 8) * 8)));
        }
    }

    uint64_t key_ = 0;
    std::string masked_;
};

}  // namespace tw
