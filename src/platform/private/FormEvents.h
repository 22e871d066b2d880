// The form as its window sees it: the colour and state it shows, and the events it raises on it.
//
// The form implements it (Form.cpp), so that the window needs to know neither the form's class nor its
// properties.
#pragma once

#include "Color.h"
#include "Component.h"
#include "WindowState.h"

#include <cstdint>

class FormEvents {
public:
    virtual TColor Color() const = 0;
    virtual TWindowState WindowState() const = 0;
    // OnPaint, OnResize, OnClick and OnKeyDown where the form has them.
    virtual void Paint() = 0;
    virtual void Resize() = 0;
    virtual void Click() = 0;
    virtual void KeyDown(std::uint16_t& key, TShiftState shift) = 0;
    // The user's request to close the window.
    virtual void Close() = 0;

protected:
    ~FormEvents() = default;
};
