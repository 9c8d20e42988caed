// The floor the game's start-up, frame cost and memory are measured against: a bare SDL2
// program with video and audio initialised, an 800 x 600 window with an OpenGL renderer (or
// SDL's software renderer with --software), cleared to one colour and presented 60 times a
// second. The colour (kClear) is what the benchmark looks for on screen, so it is neither the
// X server's white root nor the black of a window nothing has drawn into yet.
// With --texture it also blends one small texture over the clear every frame: on Mesa's llvmpipe
// the first textured draw compiles shaders that a clear never needs, which shows what any program
// that draws pictures pays on top of the bare floor.
// It ends when its window is closed. Usage: sdl_floor [--software] [--texture]
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr double kFramePeriodMs = 1000.0 / 60.0;
constexpr Uint8 kClear[3] = {0x20, 0x40, 0x60};
constexpr int kSide = 64; // of the --texture texture

void silence(void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }

SDL_AudioDeviceID openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device)
        SDL_PauseAudioDevice(device, 0);
    else
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

// What the game's native module opens: 44.1 kHz stereo, 1024-frame chunks (fed silence here),
// on SDL's "dummy" driver when no real device opens.
SDL_AudioDeviceID openAudio() {
    if (const SDL_AudioDeviceID device = openDevice()) return device;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return openDevice();
}

// The game asks for its renderer by name, so the floor does too.
int driverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

double nowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// False once the window is closed.
bool drainEvents(double untilMs) {
    const double remaining = untilMs - nowMs();
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, remaining > 0 ? static_cast<int>(remaining + 0.999) : 0)) return true;
    do {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
    } while (SDL_PollEvent(&event));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool software = false, textured = false;
    for (int i = 1; i < argc; ++i) {
        software = software || std::strcmp(argv[i], "--software") == 0;
        textured = textured || std::strcmp(argv[i], "--texture") == 0;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // as the game: software frames skip OpenGL
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    const SDL_AudioDeviceID audio = openAudio();
    SDL_Window* window =
        SDL_CreateWindow("sdl_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                         SDL_WINDOW_SHOWN | (software ? 0 : SDL_WINDOW_OPENGL));
    const int driver = driverIndex(software ? "software" : "opengl");
    SDL_Renderer* renderer = window && driver >= 0 ? SDL_CreateRenderer(window, driver, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no %s renderer: %s\n", software ? "software" : "OpenGL", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = nullptr;
    const SDL_Rect place{200, 400, kSide, kSide}; // away from the points the benchmark reads
    if (textured) {
        static Uint32 texels[kSide * kSide];
        for (Uint32& texel : texels) texel = 0x80FF8040u;
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        if (texture) SDL_UpdateTexture(texture, nullptr, texels, kSide * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    double nextFrameMs = nowMs();
    while (drainEvents(nextFrameMs)) {
        const double now = nowMs();
        if (now < nextFrameMs) continue;
        SDL_SetRenderDrawColor(renderer, kClear[0], kClear[1], kClear[2], 255);
        SDL_RenderClear(renderer);
        if (texture) SDL_RenderCopy(renderer, texture, nullptr, &place);
        SDL_RenderPresent(renderer);
        nextFrameMs += kFramePeriodMs;
        if (nextFrameMs <= now) nextFrameMs = now + kFramePeriodMs;
    }
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (audio) SDL_CloseAudioDevice(audio);
    SDL_Quit();
    return 0;
}
