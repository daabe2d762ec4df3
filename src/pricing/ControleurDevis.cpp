/*
 * Records each command of the pricing screen as an undoable step by copying what it may touch
 * before and after it runs. Executer captures a TEtatDevis for the scope, runs the command,
 * captures again with the first state as model, and pushes a TEtapeDevis only when Egal finds a
 * difference; undo and redo hand the kept copies to Restaurer. Restaurer raises m_restaure, which
 * the stack's indexChanged handler turns into one devisChange once the stack has moved. Nothing is
 * recorded before CommencerEnregistrement, and a command run inside another belongs to the outer
 * one's step.
 */
#include "pricing/ControleurDevis.h"

#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"

#include <QUndoCommand>

#include <utility>
#include <vector>

namespace {
// A command is rarely undone more than this many steps back; each step keeps a copy of what it
// changed.
constexpr int LimitePile = 200;

// Clearing first makes the target hold exactly the source's lines, in the same order, instead of
// adding them after the old ones.
void CopierQuincailleries(TQuincailleries &cible, const TQuincailleries &source)
{
    cible.Clear();
    for (const TQuincaillerie &quincaillerie : source)
        cible.Ajouter().Copier(quincaillerie);
}

void CopierTarifs(TTarifs &cible, const TTarifs &source)
{
    cible.Clear();
    for (const TTarif &tarif : source)
        cible.Ajouter().Copier(tarif);
}

// Field by field, as exactly as Copier copies them.
bool Egales(const TTva &a, const TTva &b)
{
    // Egales overloads compare a type, its VAT, its delivery options and the line lists field by
    // field, so that Egal can tell a command that changed nothing from one that did.
    return a.type_tva() == b.type_tva() && a.libelle() == b.libelle() && a.valeur() == b.valeur();
}

bool Egales(const TPose &a, const TPose &b)
{
    return a.id() == b.id() && a.libelle() == b.libelle() && a.code_export() == b.code_export() &&
           Egales(a.tva(), b.tva());
}

bool Egales(const TPoseLivraison &a, const TPoseLivraison &b)
{
    // The delivery options are compared through their XML text, on top of the installation type's
    // own fields.
    return Egales(static_cast<const TPose &>(a), static_cast<const TPose &>(b)) &&
           a.GetXmlLivraisons() == b.GetXmlLivraisons();
}

bool Egales(const TQuincailleries &a, const TQuincailleries &b)
{
    if (a.Count() != b.Count())
        return false;
    // Lines are compared position by position: the same lines in another order count as a change.
    for (int i = 0; i < a.Count(); ++i) {
        const TQuincaillerie &x = a[i];
        const TQuincaillerie &y = b[i];
        if (x.id() != y.id() || x.libelle() != y.libelle() || x.libelle2() != y.libelle2() ||
            x.tarif_achat() != y.tarif_achat() || x.tarif_vente() != y.tarif_vente() ||
            x.nb_pieces() != y.nb_pieces() || x.nb_pieces_ml() != y.nb_pieces_ml() ||
            x.quantite() != y.quantite() || x.secable() != y.secable() ||
            x.code_export() != y.code_export() || !(x.cotesComptees() == y.cotesComptees()))
            return false;
    }
    return true;
}

bool Egales(const TTarifs &a, const TTarifs &b)
{
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        const TTarif &x = a[i];
        const TTarif &y = b[i];
        if (x.id() != y.id() || x.libelle() != y.libelle() || x.prix() != y.prix() ||
            x.code_export() != y.code_export() || x.poseur_id() != y.poseur_id() ||
            x.poseur_nom() != y.poseur_nom() || x.poseur_prix() != y.poseur_prix() ||
            x.poseur_siret() != y.poseur_siret() || x.poseur_rge() != y.poseur_rge() ||
            x.quincaillerie_incluse() != y.quincaillerie_incluse() || !Egales(x.tva(), y.tva()) ||
            !Egales(x.quincailleries(), y.quincailleries()))
            return false;
    }
    return true;
}
} // namespace

bool TEtatDevis::Egal(const TEtatDevis &autre) const
{
    // The shapes must match first: both states kept the quote or neither, and the same number of
    // items. The current item and line are not compared here; Executer checks them on their own.
    if (bool(poseDevis) != bool(autre.poseDevis) || menuiseries.size() != autre.menuiseries.size())
        return false;
    // globales is dereferenced only with poseDevis, and Capturer always sets both together.
    if (poseDevis && (!Egales(*poseDevis, *autre.poseDevis) || priseDeCote != autre.priseDeCote ||
                      !Egales(*globales, *autre.globales)))
        return false;
    for (size_t i = 0; i < menuiseries.size(); ++i) {
        const Menuiserie &a = *menuiseries[i];
        const Menuiserie &b = *autre.menuiseries[i];
        // The kept index is compared too, so states holding different items never compare equal.
        if (a.index != b.index || !Egales(a.pose, b.pose) || !Egales(a.tarifs, b.tarifs))
            return false;
    }
    return true;
}

namespace {
// One step: the states before and after the command, put back by undo and redo. The command
// has already run when the step is pushed, so its first redo does nothing: a command's
// questions and dialogs are never asked again.
class TEtapeDevis : public QUndoCommand {
public:
    TEtapeDevis(TControleurDevis &controleur, const QString &nom, std::unique_ptr<TEtatDevis> avant,
                std::unique_ptr<TEtatDevis> apres)
        : QUndoCommand(nom)
        , m_controleur(controleur)
        , m_avant(std::move(avant))
        , m_apres(std::move(apres))
    {}

    void undo() override { m_controleur.Restaurer(*m_avant); }
    void redo() override
    {
        // QUndoStack::push calls redo at once; the exchange yields true on that first call only,
        // so the command's work is not done twice, and every later redo restores m_apres.
        if (std::exchange(m_premiere, false))
            return;
        m_controleur.Restaurer(*m_apres);
    }

private:
    TControleurDevis &m_controleur;
    std::unique_ptr<TEtatDevis> m_avant;
    std::unique_ptr<TEtatDevis> m_apres;
    bool m_premiere = true;
};
} // namespace

TControleurDevis::TControleurDevis(QObject *parent)
    : QObject(parent)
    , m_poseDevis(std::make_unique<TPoseLivraison>())
    , m_menuiseries(std::make_unique<TMenuiseries>())
    , m_quincailleriesGlobales(
          std::make_unique<TQuincailleries>(TQuincailleries::TauxTvaQuincaillerie))
{
    // Past this many steps the stack drops the oldest ones.
    m_pile.setUndoLimit(LimitePile);
    // The stack changes its position after the step's undo or redo: then the buttons can name
    // the steps around the state shown.
    connect(&m_pile, &QUndoStack::indexChanged, this, [this] {
        // A push also moves the index, but m_restaure is false then, so Executer's own devisChange
        // is not doubled; only a Restaurer before the move makes this fire.
        if (std::exchange(m_restaure, false))
            emit devisChange(TPortee::Tout);
    });
}

TControleurDevis::~TControleurDevis()
{
    // The steps refer to the quote: they go first.
    m_pile.clear();
}

void TControleurDevis::SetMenuiserieCourante(TMenuiserie *menuiserie)
{
    m_menuiserieCourante = menuiserie;
    // A line always belongs to the current item, so choosing another item drops the line.
    m_tarifCourant = nullptr;
}

void TControleurDevis::SetTarifCourant(TTarif *tarif)
{
    m_tarifCourant = tarif;
}

int TControleurDevis::IndexMenuiserieCourante() const
{
    return m_menuiserieCourante ? m_menuiseries->IndexOf(m_menuiserieCourante) : -1;
}

int TControleurDevis::IndexTarifCourant() const
{
    return m_menuiserieCourante && m_tarifCourant
               ? m_menuiserieCourante->tarifs().IndexOf(m_tarifCourant)
               : -1;
}

void TControleurDevis::CommencerEnregistrement()
{
    // Clearing and marking clean makes the state left by the opening the base that the first undo
    // comes back to.
    m_pile.clear();
    m_pile.setClean();
    m_enregistre = true;
}

std::unique_ptr<TEtatDevis> TControleurDevis::Capturer(TPortee portee) const
{
    // The model only says what to copy: a non-null poseDevis asks for the quote part, each
    // Menuiserie entry names an item by index. With scope Menuiserie and current item 2 of 5 the
    // model has one entry, index 2; with no current item (-1) it has none.
    TEtatDevis modele;
    if (portee != TPortee::Menuiserie)
        modele.poseDevis = std::make_unique<TPoseLivraison>();
    const int courante = IndexMenuiserieCourante();
    for (int i = 0; i < m_menuiseries->Count(); ++i) {
        if (portee == TPortee::Tout || (portee == TPortee::Menuiserie && i == courante)) {
            modele.menuiseries.push_back(std::make_unique<TEtatDevis::Menuiserie>());
            modele.menuiseries.back()->index = i;
        }
    }
    return Capturer(modele);
}

std::unique_ptr<TEtatDevis> TControleurDevis::Capturer(const TEtatDevis &modele) const
{
    // Copies exactly the parts the model names; Executer passes the state taken before the
    // command, so both states cover the same parts and can be compared.
    auto etat = std::make_unique<TEtatDevis>();
    if (modele.poseDevis) {
        etat->poseDevis = std::make_unique<TPoseLivraison>();
        etat->poseDevis->Copier(*m_poseDevis);
        etat->priseDeCote = m_priseDeCote;
        // The new list takes the current list's VAT rate, since CopierQuincailleries copies only
        // the lines.
        etat->globales = std::make_unique<TQuincailleries>(m_quincailleriesGlobales->taux_tva());
        CopierQuincailleries(*etat->globales, *m_quincailleriesGlobales);
    }
    etat->menuiseries.reserve(modele.menuiseries.size());
    for (const auto &m : modele.menuiseries) {
        auto copie = std::make_unique<TEtatDevis::Menuiserie>();
        // The item is looked up by the position kept in the model.
        const TMenuiserie &menuiserie = m_menuiseries->Items(m->index);
        copie->index = m->index;
        copie->pose.CopierPose(menuiserie.pose());
        CopierTarifs(copie->tarifs, menuiserie.tarifs());
        etat->menuiseries.push_back(std::move(copie));
    }
    // The current item and line are kept whatever the scope, so a command that only changes the
    // selection is still told.
    etat->menuiserieCourante = IndexMenuiserieCourante();
    etat->tarifCourant = IndexTarifCourant();
    return etat;
}

void TControleurDevis::Restaurer(const TEtatDevis &etat)
{
    if (etat.poseDevis) {
        m_poseDevis->Copier(*etat.poseDevis);
        m_priseDeCote = etat.priseDeCote;
        CopierQuincailleries(*m_quincailleriesGlobales, *etat.globales);
    }
    // The lines are replaced by copies: the current line is found again by its position.
    m_tarifCourant = nullptr;
    for (const auto &m : etat.menuiseries) {
        TMenuiserie &menuiserie = m_menuiseries->Items(m->index);
        menuiserie.pose().CopierPose(m->pose);
        CopierTarifs(menuiserie.tarifs(), m->tarifs);
    }
    // A kept position outside the current list leaves no current item, and then no current line.
    m_menuiserieCourante =
        etat.menuiserieCourante >= 0 && etat.menuiserieCourante < m_menuiseries->Count()
            ? &m_menuiseries->Items(etat.menuiserieCourante)
            : nullptr;
    if (m_menuiserieCourante && etat.tarifCourant >= 0 &&
        etat.tarifCourant < m_menuiserieCourante->tarifs().Count())
        m_tarifCourant = &m_menuiserieCourante->tarifs().Items(etat.tarifCourant);
    // Tells the indexChanged handler to emit devisChange once the stack stands at its new step.
    m_restaure = true;
}

void TControleurDevis::Executer(TPortee portee, const std::function<QString()> &commande)
{
    // A command run by another is shown too: the other may ask the user more on top of it.
    if (!m_enregistre || m_enCours) {
        // The returned name is dropped here: when nested, the outer command's captures already
        // cover this one's changes.
        commande();
        emit devisChange(portee);
        return;
    }
    m_enCours = true;
    std::unique_ptr<TEtatDevis> avant = Capturer(portee);
    QString nom;
    try {
        nom = commande();
    } catch (...) {
        m_enCours = false;
        // All or nothing: a command stopped by an error changes nothing.
        if (!Capturer(*avant)->Egal(*avant)) {
            Restaurer(*avant);
            // Cleared because devisChange is emitted right here and no stack move follows; left
            // set, the next push would emit an extra devisChange for everything.
            m_restaure = false;
            emit devisChange(portee);
        }
        throw;
    }
    m_enCours = false;
    // Taken with the earlier state as model, so both cover the same parts.
    std::unique_ptr<TEtatDevis> apres = Capturer(*avant);
    const bool change = !apres->Egal(*avant);
    // A command given up (a dialog cancelled) shows nothing again: the quote is as shown.
    const bool montre = change || apres->menuiserieCourante != avant->menuiserieCourante ||
                        apres->tarifCourant != avant->tarifCourant;
    if (change)
        m_pile.push(new TEtapeDevis(*this, nom, std::move(avant), std::move(apres)));
    if (montre)
        emit devisChange(portee);
}
