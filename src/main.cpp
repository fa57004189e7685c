#include "testApp.h"
#include "tkMain.h"

int main() {
    tkAppGlutWindow window;
    tkSetupOpenGL(&window, 1024, 768, 0);
    // The toolkit owns the app from here on and does not return in practice.
    tkRunApp(new testApp);
    return 0;
}
