#pragma once
// The tables of the mood mix, shared by the turn and the remarks (which round
// every step) and the chart window's third chart (which does not): the tables
// are one, the arithmetic stays each one's own.

namespace talven {

// How much a mood of the history tail weighs, by its place 1..8: the person's
// last four, then the persona's, oldest first. The person's places are then
// taken times the human mood weight w, the persona's times 100 - w.
inline constexpr int kTailPlaceFactor[8] = {2, 4, 8, 16, 2, 4, 8, 16};

// How the persona's latest mood carries over into the weight of `mood`.
struct CarryOver {
  int latest;
  int mood;
  int op;  // 2 doubles; -d divides by d
};

inline constexpr CarryOver kCarryOver[] = {
    {2, 3, 2},  {2, 7, 2},  {2, 5, -2}, {2, 4, -4},  {2, 8, -4},   //
    {3, 2, 2},  {3, 7, 2},  {3, 5, -4}, {3, 4, -10}, {3, 8, -10},  //
    {4, 6, -2}, {4, 2, -4}, {4, 8, -4}, {4, 3, -10}, {4, 7, -10},  //
    {5, 2, -2}, {5, 3, -2}, {5, 4, -4}, {5, 8, -4},                //
    {6, 1, -4},                                                    //
    {7, 2, 2},  {7, 3, 2},  {7, 5, -2}, {7, 4, -4},  {7, 8, -4},   //
    {8, 5, -2}, {8, 6, -2}, {8, 2, -4}, {8, 4, -4},  {8, 3, -10},  //
};

}  // namespace talven
