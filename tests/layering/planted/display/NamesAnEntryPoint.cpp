// Calls the lime_audio_play entry point on an Api directly, passing a null sound.
void play(Api& api) { api.lime_audio_play(nullptr, 1, 1.0, 0.0); }
