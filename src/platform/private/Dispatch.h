// The one way from the toolkit into program code: failures are reported, never passed on to Qt.
#pragma once

#include "Application.h"
#include "Exception.h"

#include <new>

template <typename Handler>
void Dispatch(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::bad_alloc&) {
        Application->HandleException(Exception(FailureText::OutOfMemory));
    } catch (const std::exception& failure) {
        Application->HandleException(failure);
    }
}
