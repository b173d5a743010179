#pragma once
// Digest, text encodings and compression used on the wire: MD5 hex digests for
// signatures, query escaping, Base64 text and gzip-framed compression for the
// save blob. All functions are pure and thread-safe.

#include <optional>
#include <string>
#include <string_view>

namespace tw {

/// MD5 of the bytes of `text` as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

/// Escapes text for a URL query or form body: UTF-8 bytes, letters, digits and
/// "-_.~" as they are, space as "+", every other byte as "%" and two upper-case
/// hexadecimal digits.
std::string UrlEscape(std::string_view text);
/// Reverses UrlEscape ("+" is a space); nothing when a "%" escape is broken.
std::optional<std::string> UrlUnescape(std::string_view text);

std::string Base64Encode(std::string_view bytes);
/// Decodes standard Base64 (padding optional, whitespace ignored); nothing on
/// any other character or a truncated group.
std::optional<std::string> Base64Decode(std::string_view text);

/// Compresses to a complete gzip member (header, deflate data, CRC and size).
std::optional<std::string> GzipCompress(std::string_view bytes);
/// Inflates one gzip member; nothing when the framing or the CRC is wrong, the
/// data is truncated, or the output would exceed `maxOutput` bytes.
std::optional<std::string> GzipDecompress(std::string_view bytes,
                                          size_t maxOutput = 16 * 1024 * 1024);

}  // namespace tw
