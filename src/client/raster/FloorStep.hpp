#pragma once

#include <cstdint>

// Integer quotients rounded down, and their stepping along a row without dividing again.
namespace zalvek {

// Integer division rounding down and up, for either sign.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// A quotient rounded down and its remainder, which lies in 0 .. divisor - 1.
struct FloorQuotient {
    std::int64_t quotient;
    std::int64_t remainder;
};

inline FloorQuotient floorQuotient(std::int64_t value, std::int64_t divisor) {
    const std::int64_t q = floorDiv(value, divisor);
    return {q, value - q * divisor};
}

// The same for a value of at least 0, from a multiplication by the divisor's reciprocal that one
// step corrects: the product is off by less than one for every value below 2^52, and larger ones
// take the division.
inline FloorQuotient floorQuotient(std::int64_t value, std::int64_t divisor, double reciprocal) {
    constexpr std::int64_t exactDoubles = std::int64_t{1} << 52;
    if (value >= exactDoubles) {
        return {value / divisor, value % divisor};
    }
    std::int64_t q = static_cast<std::int64_t>(static_cast<double>(value) * reciprocal);
    std::int64_t r = value - q * divisor;
    if (r < 0) {
        --q;
        r += divisor;
    } else if (r >= divisor) {
        ++q;
        r -= divisor;
    }
    return {q, r};
}

// The quotient of a value by a positive divisor, rounded down, while the value moves by a fixed
// step: after the first division, stepping only adds and carries.
class FloorStep {
public:
    FloorStep(FloorQuotient start, FloorQuotient step, std::int64_t divisor)
        : quotient(start.quotient), remainder(start.remainder), stepQuotient(step.quotient),
          stepRemainder(step.remainder), divisor(divisor) {}
    FloorStep(std::int64_t value, std::int64_t step, std::int64_t divisor)
        : FloorStep(floorQuotient(value, divisor), floorQuotient(step, divisor), divisor) {}

    std::int64_t value() const { return quotient; }

    // Without a branch: whether the remainder carries is as good as random from pixel to pixel.
    void next() {
        remainder += stepRemainder;
        const std::int64_t carry = remainder >= divisor ? 1 : 0;
        quotient += stepQuotient + carry;
        remainder -= carry * divisor;
    }

private:
    std::int64_t quotient;
    std::int64_t remainder;
    std::int64_t stepQuotient;
    std::int64_t stepRemainder;
    std::int64_t divisor;
};

}  // namespace zalvek
