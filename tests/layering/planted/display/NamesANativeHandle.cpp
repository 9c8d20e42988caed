// Declares, in the display folder, a drawing function that takes a raw lime_texture handle.
void draw(lime_texture* texture);
