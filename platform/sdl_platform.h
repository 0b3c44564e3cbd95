// The SDL backend: the program's window, input, screen and message box.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

class TSdlPlatform final : public TPlatform {
 public:
  // Initialises SDL's video and creates the hidden main window; nullptr
  // with `error` set when no display can be opened.
  static std::unique_ptr<TSdlPlatform> Create(std::string& error);
  ~TSdlPlatform() override;

  // What the window's surface holds now (the pixels SDL shows).
  void ReadWindowPixels(TSurface& out);
  // The main window's X window, for asking X about it; 0 under another
  // video driver.
  uint64_t X11WindowId() const;

  uint64_t TickCount() override;
  uint64_t TickCountNs() override;
  void SetApplicationTitle(std::u16string_view title) override;
  void ShowErrorMessage(std::u16string_view caption, std::u16string_view text) override;
  void SetCaption(std::u16string_view caption) override;
  void SetBorderStyle(TBorderStyle style) override;
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void SetFullScreenBounds() override;
  TRect Bounds() override;
  TSize ClientSize() override;
  TRect FrameExtents() override;
  void ShowWindow() override;
  void Present(const TPixelView& pixels, std::span<const TRect> rects) override;
  void FillWindowRect(const TRect& rect, uint32_t colour) override;
  void SetCursorVisible(bool visible) override;
  TPoint PointerPos() override;
  TPoint ScreenToClient(TPoint point) override;
  TSize ScreenSize() override;
  TRect WorkArea() override;

 protected:
  bool WaitEvent(uint64_t deadlineNs, TPlatformEvent& event) override;
  bool PollEvent(TPlatformEvent& event) override;

 private:
  struct TImpl;
  explicit TSdlPlatform(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> impl_;
};

}  // namespace platform
