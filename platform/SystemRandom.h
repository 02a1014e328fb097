/*
 * A Random over a 64-bit Mersenne Twister, reseeded from the clock when made.
 */
#pragma once

#include "ports/Ports.h"

#include <cstdint>
#include <random>

class SystemRandom : public Random {
public:
    SystemRandom() { ReseedFromTime(); }
    double Next() override;
    void ReseedFromTime() override;

private:
    std::mt19937_64 generator_;
};
