/*
 * Routes each user interaction to one object chosen at every call: the one a test installed, else
 * the default the application set, else a fallback that only logs. Neither pointer is owned, and
 * both are read afresh on each call, so installing or clearing one takes effect on the next
 * message or question. The short free functions at the end each forward one call to
 * interactions().
 */
#include "platform/Interactions.h"

#include <QtGlobal>

Interactions::~Interactions() = default;

// The base answer is false, so an implementation without a print dialog prints nothing.
bool Interactions::choisirImprimante(QWidget *, QPrinter &)
{
    return false;
}

namespace {
// Without a user interface (a tool, a test that installed nothing) messages go to the log and
// every question is answered No.
class InteractionsJournal final : public Interactions {
public:
    void afficherMessage(const QString &texte) override { qWarning("%s", qUtf8Printable(texte)); }
    bool confirmer(const QString &texte, TParDefaut) override
    {
        qWarning("%s", qUtf8Printable(texte));
        return false;
    }
    bool questionOuiNon(const QString &texte, TParDefaut defaut) override
    {
        // The requested default button is ignored: the answer is always No.
        return confirmer(texte, defaut);
    }
    TReponse questionOuiNonAnnuler(const QString &texte) override
    {
        qWarning("%s", qUtf8Printable(texte));
        // The three-button question takes Annuler rather than Non, so the caller abandons the
        // whole operation.
        return TReponse::Annuler;
    }
    void afficherErreur(const QString &texte) override { afficherMessage(texte); }
    // 0 is the value of QDialog::Rejected, as if the user had closed the dialog.
    int executerModal(QDialog &) override { return 0; }
    QString choisirFichierOuvrir(QWidget *, const ChoixFichier &) override { return QString(); }
    QString choisirFichierEnregistrer(QWidget *, const ChoixFichier &) override
    {
        return QString();
    }
};

// A pointer held in a function-local static starts out null before anything can install one.
Interactions *&installees()
{
    static Interactions *i = nullptr;
    return i;
}

Interactions *&parDefaut()
{
    static Interactions *i = nullptr;
    return i;
}
} // namespace

Interactions &interactions()
{
    static InteractionsJournal journal;
    if (Interactions *i = installees())
        return *i;
    if (Interactions *i = parDefaut())
        return *i;
    return journal;
}

void installerInteractions(Interactions *i)
{
    installees() = i;
}

void definirInteractionsParDefaut(Interactions *i)
{
    parDefaut() = i;
}
void ShowMessage(const QString &texte)
{
    interactions().afficherMessage(texte);
}
bool Confirmer(const QString &texte, TParDefaut defaut)
{
    return interactions().confirmer(texte, defaut);
}
bool QuestionOuiNon(const QString &texte, TParDefaut defaut)
{
    return interactions().questionOuiNon(texte, defaut);
}
TReponse QuestionOuiNonAnnuler(const QString &texte)
{
    return interactions().questionOuiNonAnnuler(texte);
}
void AfficherErreurStandard(const QString &texte)
{
    interactions().afficherErreur(texte);
}
int ExecuterModal(QDialog &dialogue)
{
    return interactions().executerModal(dialogue);
}
QString ChoisirFichierOuvrir(QWidget *parent, const ChoixFichier &choix)
{
    return interactions().choisirFichierOuvrir(parent, choix);
}
QString ChoisirFichierEnregistrer(QWidget *parent, const ChoixFichier &choix)
{
    return interactions().choisirFichierEnregistrer(parent, choix);
}
bool ChoisirImprimante(QWidget *parent, QPrinter &imprimante)
{
    return interactions().choisirImprimante(parent, imprimante);
}
