#pragma once
// Placeholder; the curve module replaces this file.
#include <vector>
namespace platform {
class Curve {
public:
    float Evaluate(float) const { return 0.0f; }
};
}  // namespace platform
