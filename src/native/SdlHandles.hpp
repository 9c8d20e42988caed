// Owning pointers for SDL's window, renderer and texture handles.
#pragma once

#include <SDL.h>

#include <memory>

namespace native {

struct SdlDestroy {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDestroy>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDestroy>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDestroy>;

} // namespace native
