// Constant vectors for the evaluators: every lane the same value unless said otherwise,
// aligned to the vector width so that each arithmetic step takes them from memory.
#pragma once

template <int Lanes>
struct alignas(Lanes * 4) LaneConstant {
    float lane[Lanes];
};

template <int Lanes>
constexpr LaneConstant<Lanes> Splat(float value) {
    LaneConstant<Lanes> c{};
    for (int i = 0; i < Lanes; ++i) c.lane[i] = value;
    return c;
}

// 1, 2, ..., Lanes: lane i multiplies dt into the first parameter vector.
template <int Lanes>
constexpr LaneConstant<Lanes> LaneNumbers() {
    LaneConstant<Lanes> c{};
    for (int i = 0; i < Lanes; ++i) c.lane[i] = static_cast<float>(i + 1);
    return c;
}

// 1/80 formed in double and rounded once: 0x3C4CCCCD.
constexpr float kParameterStep = static_cast<float>(1.0 / 80.0);
// 1/6 rounded to single precision, 0x3E2AAAAB; the basis multiplies by it, never divides.
constexpr float kOneSixth = static_cast<float>(1.0 / 6.0);

template <int Lanes>
struct EvaluatorConstants {
    static constexpr LaneConstant<Lanes> kSixth = Splat<Lanes>(kOneSixth);
    static constexpr LaneConstant<Lanes> kThree = Splat<Lanes>(3.0f);
    static constexpr LaneConstant<Lanes> kFour = Splat<Lanes>(4.0f);
    static constexpr LaneConstant<Lanes> kOne = Splat<Lanes>(1.0f);
    static constexpr LaneConstant<Lanes> kLaneNumbers = LaneNumbers<Lanes>();
    static constexpr LaneConstant<Lanes> kLaneCount = Splat<Lanes>(static_cast<float>(Lanes));
};
