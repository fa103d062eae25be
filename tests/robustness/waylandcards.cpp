// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window on native Wayland, its cards opened and closed in quick succession, each after a few
// milliseconds or none, while the compositor's frame callbacks for the card come in on the toolkit's
// event thread. Usage: waylandcards [CYCLES [SEED]]; prints what it did, and ends with status 0.
#include "app/desktop.h"
#include "app/gamewindow.h"
#include "cards/cardcolumn.h"
#include "cards/core/buttontable.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fprintf(stderr, "waylandcards: needs native Wayland, not %s\n", qPrintable(app.platformName()));
        return 2;
    }
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 300;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : std::random_device()();
    std::mt19937 random(seed);
    // As the program makes it, with the binding that keeps a card whole when the compositor maximises it.
    const std::unique_ptr<zarnavia::Desktop> binding = zarnavia::makeDesktop(app);
    zarnavia::GameWindow form(*binding);
    form.show();

    std::vector<QPushButton *> cardButtons;
    for (std::size_t i = 0; i < zarnavia::kCardButtons.size(); ++i)
        if (zarnavia::kCardButtons[i].action != zarnavia::ButtonAction::CloseGame)
            cardButtons.push_back(form.cards()->buttons()[i]);
    int done = 0;
    std::function<void()> next = [&] {
        if (done == cycles) {
            std::printf("waylandcards: %d cards opened and closed, seed %u\n", done, seed);
            QCoreApplication::quit();
            return;
        }
        QTimer::singleShot(int(random() % 20), &app, [] {
            if (QWidget *card = QApplication::activeModalWidget())
                card->close();
        });
        // Returns once the card has closed.
        cardButtons[random() % cardButtons.size()]->click();
        ++done;
        QTimer::singleShot(int(random() % 8), &app, next);
    };
    QTimer::singleShot(100, &app, next);
    return QApplication::exec();
}
