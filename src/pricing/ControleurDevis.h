#pragma once

#include "model/TPose.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarifs.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <vector>

class TMenuiserie;
class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;
class TTarif;

// What a command of the pricing screen may change, and so what is kept to undo it.
enum class TPortee {
    // The quote's installation type and delivery options, the measurements flag, the quote's
    // hardware.
    Devis,
    // The current item's installation type and lines.
    Menuiserie,
    // Both, for every item.
    Tout,
};

// What a step changed, as it was: of the quote (its type and options, the measurements flag,
// its hardware) and of some items (their type and lines), with the item and line shown.
class TEtatDevis {
public:
    struct Menuiserie {
        int index = -1;
        TPose pose;
        TTarifs tarifs;
    };
    std::unique_ptr<TPoseLivraison> poseDevis;
    bool priseDeCote = true;
    std::unique_ptr<TQuincailleries> globales;
    std::vector<std::unique_ptr<Menuiserie>> menuiseries;
    int menuiserieCourante = -1;
    int tarifCourant = -1;

    // Whether the two states hold the same values: a command that leaves them equal is no step.
    bool Egal(const TEtatDevis &autre) const;
};

// The quote being priced, the item and line the screen shows, and the steps that can be undone,
// without a window. Every command of the screen runs through Executer: what it may change is
// kept before and after it, and undoing (or redoing) the step puts back exactly what was kept,
// so that the exchange file written afterwards is the one written without the step (or with it).
class TControleurDevis : public QObject {
    Q_OBJECT
public:
    explicit TControleurDevis(QObject *parent = nullptr);
    ~TControleurDevis() override;

    TPoseLivraison &PoseDevis() { return *m_poseDevis; }
    TMenuiseries &Menuiseries() { return *m_menuiseries; }
    TQuincailleries &QuincailleriesGlobales() { return *m_quincailleriesGlobales; }
    const TPoseLivraison &PoseDevis() const { return *m_poseDevis; }
    const TMenuiseries &Menuiseries() const { return *m_menuiseries; }
    const TQuincailleries &QuincailleriesGlobales() const { return *m_quincailleriesGlobales; }
    // Whether the measurements were taken (cotes in the output file).
    bool PriseDeCote() const { return m_priseDeCote; }
    void SetPriseDeCote(bool prise) { m_priseDeCote = prise; }

    // The item shown and its line shown; a line is always one of the current item's.
    TMenuiserie *MenuiserieCourante() const { return m_menuiserieCourante; }
    TTarif *TarifCourant() const { return m_tarifCourant; }
    // The current item or line chosen: not a change of the quote, so not told (the screen that
    // chooses shows it).
    void SetMenuiserieCourante(TMenuiserie *menuiserie);
    void SetTarifCourant(TTarif *tarif);
    int IndexMenuiserieCourante() const;
    int IndexTarifCourant() const;

    QUndoStack &Pile() { return m_pile; }
    const QUndoStack &Pile() const { return m_pile; }
    // Commands are steps once the quote is opened: what the opening does (reading the file, the
    // type chosen then, the lines proposed) is the state the first undo comes back to.
    void CommencerEnregistrement();
    bool Enregistre() const { return m_enregistre; }

    // Runs a command that may change what portee covers; it returns the step's name as the
    // "Annuler" button shows it ("supprimer 3 lignes"). A command that changed nothing is no
    // step; one that fails leaves the quote as it was before it, and its error goes on. A
    // command run by another (the item's type asked before a line is added) is part of it.
    // devisChange follows every command that changed the quote or its current item or line.
    void Executer(TPortee portee, const std::function<QString()> &commande);

    // What undo and redo give back (used by the steps themselves).
    std::unique_ptr<TEtatDevis> Capturer(TPortee portee) const;
    std::unique_ptr<TEtatDevis> Capturer(const TEtatDevis &modele) const;
    void Restaurer(const TEtatDevis &etat);

signals:
    // The quote, the current item or the current line may have changed under the views: after
    // a command ran (or failed and was put back), and after an undo or a redo, once the steps'
    // names are those of the new position. portee says what the change may reach.
    void devisChange(TPortee portee);

private:
    std::unique_ptr<TPoseLivraison> m_poseDevis;
    std::unique_ptr<TMenuiseries> m_menuiseries;
    std::unique_ptr<TQuincailleries> m_quincailleriesGlobales;
    bool m_priseDeCote = true;
    TMenuiserie *m_menuiserieCourante = nullptr;
    TTarif *m_tarifCourant = nullptr;
    QUndoStack m_pile;
    bool m_enregistre = false;
    bool m_enCours = false;
    // An undo or a redo put a state back: told once the stack stands at its new step.
    bool m_restaure = false;
};
