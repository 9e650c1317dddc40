#pragma once

// Reports are laid out in millimetres. Designs measured in screen pixels (96 to the inch) or in
// points convert with these.

namespace report {

constexpr double kMmPerInch = 25.4;

constexpr double pixels(double px) { return px * kMmPerInch / 96.0; }
constexpr double points(double pt) { return pt * kMmPerInch / 72.0; }

}  // namespace report
