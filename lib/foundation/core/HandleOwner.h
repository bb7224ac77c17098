// Ownership of a system handle (Windows only).
#pragma once

#include <windows.h>

// Owns one system handle and closes it with Close when the owner goes, so
// that every way out of a scope, an exception included, closes what was
// opened. INVALID_HANDLE_VALUE, which the opening calls give on failure, owns
// nothing. Close is a type whose call operator closes a handle and never
// throws.
template <class Close>
class CHandleOwner {
 public:
  explicit CHandleOwner(HANDLE handle) noexcept : m_Handle(handle) {}
  ~CHandleOwner() {
    if (IsOpen()) Close()(m_Handle);
  }
  CHandleOwner(const CHandleOwner&) = delete;
  CHandleOwner& operator=(const CHandleOwner&) = delete;

  bool IsOpen() const noexcept { return m_Handle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const noexcept { return m_Handle; }
  // Hands the handle to the caller; the owner then owns nothing.
  HANDLE Release() noexcept {
    const HANDLE handle = m_Handle;
    m_Handle = INVALID_HANDLE_VALUE;
    return handle;
  }

 private:
  HANDLE m_Handle;
};

// Closes a search that FindFirstFile began.
struct SCloseFind {
  void operator()(HANDLE handle) const noexcept { FindClose(handle); }
};
