#pragma once

// Currencies a new player starts with.
namespace DefaultValue {

inline constexpr int Coin = 1000;
inline constexpr int Jewel = 50;

}  // namespace DefaultValue
