#pragma once
// The input of the record-file targets (player_record, level_order): byte 0 says
// how the rest reaches the loader. Even: the rest is the file as the disk holds
// it. Odd: bytes 1-2 are the stored version and the rest is a payload framed here
// with a right length and checksum, so that mutations reach the field decoder
// instead of stopping at the checksum.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "data/RecordFile.h"

namespace tw::fuzz {

/// The bytes of a record file of `type` made from the input.
inline std::string RecordFileFrom(Bytes& in, RecordType type) {
    const uint8_t mode = in.U8();
    if (mode % 2 == 0) {
        return in.Rest();
    }
    const uint16_t version = in.U16();
    return RecordFile::Frame(type, version, in.Rest());
}

}  // namespace tw::fuzz
