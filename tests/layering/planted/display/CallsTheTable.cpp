// Reads the window scale from lime::system::native()'s table, inside the display folder.
double scale() { return lime::system::native().scale; }
