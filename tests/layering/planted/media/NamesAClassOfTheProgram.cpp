// Declares, in the media folder, a function that takes a SongPlayer by reference.
void play(SongPlayer& player);
