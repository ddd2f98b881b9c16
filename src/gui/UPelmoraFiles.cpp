// The file commands and the version command of the main window.
#include "UPelmora.h"

void TForm1::N4Click() {}
void TForm1::Open1Click() {}
void TForm1::Save1Click() {}
void TForm1::N1Click() {}
