#pragma once
// The player record as the JSON object stored in the save blob: one member per
// field, named and ordered as the record declares them.

#include <json/value.h>

#include <string>

#include "data/PlayerData.h"

namespace tw {

Json::Value PlayerDataToJson(const PlayerData& data);

/// Reads a record written by PlayerDataToJson. Members that are missing keep
/// their defaults (a record from an older client); a member of the wrong type
/// or an out-of-range language is an error and leaves `out` untouched.
bool PlayerDataFromJson(const Json::Value& json, PlayerData& out, std::string& error);

}  // namespace tw
