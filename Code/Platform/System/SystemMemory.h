#pragma once

#include <cstdint>
#include <optional>

// How much memory the system can still give the program.
class SystemMemory
{
public:
    // Bytes the system can give without taking them from other programs or killing one: the memory it
    // reports available plus the free swap. None where the system does not tell.
    static std::optional<std::uint64_t> available();
};
