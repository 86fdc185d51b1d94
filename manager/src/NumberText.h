// Numbers that a person types into the manager's boxes.
#pragma once

#include <string_view>

namespace zent::manager {

// The number at the start of text: an optional sign, digits and a fraction ("2.5", "-1",
// ".5"); 0 when text does not begin with one. Leading blanks are not skipped.
long double LeadingFraction(std::string_view text);

// The nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
long double RoundHalfEven(long double value);

}  // namespace zent::manager
