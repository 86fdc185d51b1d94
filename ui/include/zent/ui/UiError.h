// Errors of the window toolkit. Controls throw these for values they cannot take; a form
// that wants to go on after a bad value catches them where it makes the call.
#pragma once

#include <stdexcept>
#include <string>

namespace zent::ui {

class UiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A property was given a value outside what the control accepts (a list index past the end,
// a scroll value outside Min..Max, a check box value other than 0, 1 or 2).
class InvalidPropertyValue : public UiError {
public:
    using UiError::UiError;
};

// A list view item was added under a key that another item already has.
class DuplicateKey : public UiError {
public:
    using UiError::UiError;
};

// A list view item, control or menu was asked for by a key, index or name that is not there.
class ElementNotFound : public UiError {
public:
    using UiError::UiError;
};

}  // namespace zent::ui
