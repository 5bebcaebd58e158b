// The landlord client: a local server the lobby starts and opens the game through.
#include "app/app.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    plat::SetCommandLine(argc, argv);
    // The application object lives in the client's library: naming it here links it in.
    if (AfxGetApp() != &theApp) return 1;
    return AfxWinMain();
}
