/*
 * Builds the four sides of a wall. The initialisers must stay in the order of the slot constants,
 * top, bottom, left, right, because the accessors find the sides by index.
 */
#include "geometry/Rectangle.h"

#include <memory>

namespace Geometry {

Rectangle::Rectangle()
    : Lines{std::make_shared<Line>(), std::make_shared<Line>(), std::make_shared<Line>(),
            std::make_shared<Line>()} {}

Rectangle::Rectangle(const Point& upperLeft, const Point& upperRight, const Point& lowerLeft,
                     const Point& lowerRight)
    : Lines{std::make_shared<Line>(upperLeft, upperRight), std::make_shared<Line>(lowerLeft, lowerRight),
            std::make_shared<Line>(upperLeft, lowerLeft), std::make_shared<Line>(upperRight, lowerRight)} {}

}  // namespace Geometry
