object dxBarCustomizingForm: TdxBarCustomizingForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Customize'
  ClientHeight = 310
  ClientWidth = 366
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnClose = FormClose
  object Panel1: TPanel
    Left = 0
    Top = 274
    Width = 366
    Height = 36
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 4
    object BClose: TButton
      Left = 285
      Top = 8
      Width = 75
      Height = 23
      Cancel = True
      Caption = 'Close'
      Default = True
      ModalResult = 1
      TabOrder = 1
      OnClick = BCloseClick
    end
    object BHelp: TBitBtn
      Left = 6
      Top = 8
      Width = 24
      Height = 23
      TabOrder = 0
      OnClick = BHelpClick
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 8
    Width = 6
    Height = 266
    Align = alLeft
    BevelOuter = bvNone
    TabOrder = 1
  end
  object Panel3: TPanel
    Left = 360
    Top = 8
    Width = 6
    Height = 266
    Align = alRight
    BevelOuter = bvNone
    TabOrder = 2
  end
  object Panel4: TPanel
    Left = 0
    Top = 0
    Width = 366
    Height = 8
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
  end
  object PageControl: TPageControl
    Left = 6
    Top = 8
    Width = 354
    Height = 266
    ActivePage = TabSheet1
    Align = alClient
    TabOrder = 3
    OnChange = PageControlChange
    object TabSheet1: TTabSheet
      Caption = ' Toolbars '
      object LabelToobars: TLabel
        Left = 4
        Top = 4
        Width = 46
        Height = 13
        Caption = 'Toolb&ars:'
      end
      object BarsListBoxPlace: TListBox
        Left = 4
        Top = 20
        Width = 227
        Height = 213
        ItemHeight = 13
        TabOrder = 0
      end
      object BBarNew: TButton
        Left = 239
        Top = 21
        Width = 104
        Height = 22
        Caption = '&New...'
        TabOrder = 1
        OnClick = BBarNewClick
      end
      object BBarRename: TButton
        Left = 239
        Top = 50
        Width = 104
        Height = 22
        Caption = 'R&ename...'
        TabOrder = 2
        OnClick = BBarRenameClick
      end
      object BBarDelete: TButton
        Left = 239
        Top = 79
        Width = 104
        Height = 22
        Caption = '&Delete'
        TabOrder = 3
        OnClick = BBarDeleteClick
      end
      object BBarReset: TButton
        Left = 239
        Top = 108
        Width = 104
        Height = 22
        Caption = '&Reset...'
        TabOrder = 4
        OnClick = BBarResetClick
      end
    end
    object TabSheet2: TTabSheet
      Caption = ' Commands '
      object Panel6: TPanel
        Left = 0
        Top = 0
        Width = 346
        Height = 25
        Align = alTop
        BevelOuter = bvNone
        ParentBackground = True
        TabOrder = 0
        object LabelCategories: TLabel
          Left = 6
          Top = 8
          Width = 53
          Height = 13
          Caption = 'Cate&gories:'
          FocusControl = LCategories
        end
        object LabelCommands: TLabel
          Left = 148
          Top = 8
          Width = 55
          Height = 13
          Caption = 'Comman&ds:'
        end
        object CategoriesPopupButtonPlace: TSpeedButton
          Left = 65
          Top = 6
          Width = 75
          Height = 17
        end
        object CommandsPopupButtonPlace: TSpeedButton
          Left = 207
          Top = 6
          Width = 134
          Height = 17
        end
      end
      object Panel7: TPanel
        Left = 5
        Top = 25
        Width = 336
        Height = 213
        Align = alClient
        BevelOuter = bvNone
        ParentBackground = True
        TabOrder = 1
        object LCategories: TListBox
          Left = 0
          Top = 0
          Width = 135
          Height = 147
          Align = alLeft
          ItemHeight = 13
          TabOrder = 0
          OnClick = LCategoriesClick
        end
        object LCommandsPlace: TListBox
          Left = 142
          Top = 0
          Width = 194
          Height = 147
          Style = lbOwnerDrawVariable
          Align = alRight
          Color = clBtnFace
          DragMode = dmAutomatic
          ItemHeight = 22
          TabOrder = 1
        end
        object Panel9: TPanel
          Left = 0
          Top = 147
          Width = 336
          Height = 66
          Align = alBottom
          BevelOuter = bvNone
          ParentBackground = True
          TabOrder = 2
          object Bevel1: TBevel
            Left = 0
            Top = 10
            Width = 337
            Height = 9
            Shape = bsTopLine
          end
          object LabelDescription: TLabel
            Left = 0
            Top = 4
            Width = 63
            Height = 13
            Caption = 'Description  '
          end
          object DescriptionLabel: TLabel
            Left = 0
            Top = 20
            Width = 335
            Height = 40
            AutoSize = False
            WordWrap = True
          end
        end
      end
      object Panel5: TPanel
        Left = 0
        Top = 25
        Width = 5
        Height = 213
        Align = alLeft
        BevelOuter = bvNone
        ParentBackground = True
        TabOrder = 2
      end
      object Panel8: TPanel
        Left = 341
        Top = 25
        Width = 5
        Height = 213
        Align = alRight
        BevelOuter = bvNone
        ParentBackground = True
        TabOrder = 3
      end
    end
    object TabSheet3: TTabSheet
      Caption = ' Options '
      object StandardOptionsPanel: TPanel
        Left = 0
        Top = 0
        Width = 346
        Height = 238
        Align = alClient
        BevelOuter = bvNone
        ParentBackground = True
        TabOrder = 0
        object LabelMenuAnimations: TLabel
          Left = 24
          Top = 152
          Width = 84
          Height = 13
          Caption = '&Menu animations:'
          FocusControl = ComboBoxMenuAnimations
        end
        object CBLargeIcons: TCheckBox
          Left = 24
          Top = 38
          Width = 297
          Height = 17
          Caption = '&Large icons'
          TabOrder = 0
          OnClick = CBLargeIconsClick
        end
        object CBHint1: TCheckBox
          Left = 24
          Top = 63
          Width = 297
          Height = 17
          Caption = 'Show Tool&Tips on toolbars'
          TabOrder = 1
          OnClick = CBHint1Click
        end
        object CBHint2: TCheckBox
          Left = 24
          Top = 85
          Width = 297
          Height = 17
          Caption = 'Show s&hortcut keys in ToolTips'
          TabOrder = 2
          OnClick = CBHint2Click
        end
        object ComboBoxMenuAnimations: TComboBox
          Left = 134
          Top = 148
          Width = 93
          Height = 21
          Style = csDropDownList
          ItemHeight = 13
          TabOrder = 3
          OnClick = ComboBoxMenuAnimationsClick
          Items.Strings = (
            '(None)'
            'Random'
            'Unfold'
            'Slide')
        end
      end
      object EnhancedOptionsPanel: TPanel
        Left = 0
        Top = 0
        Width = 346
        Height = 238
        Align = alClient
        BevelOuter = bvNone
        ParentBackground = True
        TabOrder = 1
        object Bevel3: TBevel
          Left = 12
          Top = 18
          Width = 317
          Height = 9
          Shape = bsTopLine
        end
        object Label3: TLabel
          Left = 12
          Top = 12
          Width = 157
          Height = 13
          Caption = 'Personalized Menus and Toolbars  '
        end
        object Bevel2: TBevel
          Left = 12
          Top = 122
          Width = 317
          Height = 9
          Shape = bsTopLine
        end
        object Label2: TLabel
          Left = 12
          Top = 116
          Width = 32
          Height = 13
          Caption = 'Other  '
        end
        object Label1: TLabel
          Left = 20
          Top = 200
          Width = 84
          Height = 13
          Caption = '&Menu animations:'
          FocusControl = ComboBoxMenuAnimationsEx
        end
        object CBMenusShowRecentItemsFirst: TCheckBox
          Left = 20
          Top = 32
          Width = 309
          Height = 17
          Caption = 'Me&nus show recently used commands first'
          TabOrder = 0
          OnClick = CBMenusShowRecentItemsFirstClick
        end
        object CBShowFullMenusAfterDelay: TCheckBox
          Left = 36
          Top = 52
          Width = 293
          Height = 17
          Caption = 'Show f&ull menus after a short delay'
          TabOrder = 1
          OnClick = CBShowFullMenusAfterDelayClick
        end
        object BResetUsageData: TButton
          Left = 20
          Top = 76
          Width = 119
          Height = 22
          Caption = '&Reset my usage data'
          TabOrder = 2
          OnClick = BResetUsageDataClick
        end
        object CBLargeIconsEx: TCheckBox
          Left = 20
          Top = 132
          Width = 309
          Height = 17
          Caption = '&Large icons'
          TabOrder = 3
          OnClick = CBLargeIconsClick
        end
        object CBHint1Ex: TCheckBox
          Left = 20
          Top = 152
          Width = 309
          Height = 17
          Caption = 'Show Tool&Tips on toolbars'
          TabOrder = 4
          OnClick = CBHint1ExClick
        end
        object CBHint2Ex: TCheckBox
          Left = 36
          Top = 172
          Width = 293
          Height = 17
          Caption = 'Show s&hortcut keys in ToolTips'
          TabOrder = 5
          OnClick = CBHint2Click
        end
        object ComboBoxMenuAnimationsEx: TComboBox
          Left = 132
          Top = 196
          Width = 93
          Height = 21
          Style = csDropDownList
          ItemHeight = 13
          TabOrder = 6
          OnClick = ComboBoxMenuAnimationsClick
          Items.Strings = (
            '(None)'
            'Random'
            'Unfold'
            'Slide')
        end
      end
    end
    object TabSheet4: TTabSheet
      Caption = ' All commands '
      object LAllCommands: TListBox
        Left = 6
        Top = 8
        Width = 333
        Height = 200
        Style = lbOwnerDrawFixed
        ItemHeight = 16
        TabOrder = 0
      end
      object CBShowCommandsWithShortCut: TCheckBox
        Left = 6
        Top = 216
        Width = 333
        Height = 17
        Caption = 'Show commands that may have a shortcut'
        Checked = True
        State = cbChecked
        TabOrder = 1
      end
    end
    object TabSheet5: TTabSheet
      Caption = 'Groups'
      object btnMoveUp: TSpeedButton
        Left = 147
        Top = 76
        Width = 29
        Height = 25
      end
      object btnMoveDown: TSpeedButton
        Left = 147
        Top = 108
        Width = 29
        Height = 25
      end
      object GroupBox1: TGroupBox
        Left = 4
        Top = 4
        Width = 140
        Height = 229
        Caption = ' Groups '
        TabOrder = 0
        object lbGroups: TListBox
          Left = 7
          Top = 16
          Width = 125
          Height = 177
          Style = lbOwnerDrawVariable
          ItemHeight = 13
          TabOrder = 0
        end
        object btnGroupAdd: TButton
          Left = 7
          Top = 199
          Width = 61
          Height = 22
          Caption = 'Add'
          TabOrder = 1
        end
        object btnGroupDelete: TButton
          Left = 71
          Top = 199
          Width = 61
          Height = 22
          Caption = 'Delete'
          TabOrder = 2
        end
      end
      object GroupBox2: TGroupBox
        Left = 179
        Top = 4
        Width = 162
        Height = 229
        Caption = ' Items '
        TabOrder = 1
        object lbGroupItems: TListBox
          Left = 8
          Top = 16
          Width = 146
          Height = 177
          Style = lbOwnerDrawVariable
          ItemHeight = 13
          MultiSelect = True
          TabOrder = 0
        end
        object btnGroupItemAdd: TButton
          Left = 20
          Top = 199
          Width = 61
          Height = 22
          Caption = '&Add...'
          TabOrder = 1
        end
        object btnGroupItemDelete: TButton
          Left = 85
          Top = 199
          Width = 61
          Height = 22
          Caption = 'Delete'
          TabOrder = 2
        end
      end
    end
  end
  object BarManager1: TdxBarManager
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    Categories.Strings = (
      'Categories'
      'Commands')
    StretchGlyphs = False
    UseSystemFont = False
    object CategoriesAdd: TdxBarButton
      Caption = 'Add...'
      Category = 0
      Hint = 'Add'
      Visible = ivAlways
    end
    object CategoriesInsert: TdxBarButton
      Caption = 'Insert...'
      Category = 0
      Hint = 'Insert'
      Visible = ivAlways
      ShortCut = 45
    end
    object CategoriesRename: TdxBarButton
      Caption = 'Rename...'
      Category = 0
      Hint = 'Rename'
      Visible = ivAlways
    end
    object CategoriesVisible: TdxBarButton
      Caption = 'Visible'
      Category = 0
      Hint = 'Visible'
      Visible = ivAlways
      ButtonStyle = bsChecked
    end
    object CategoriesItemsVisible: TdxBarCombo
      Caption = 'Items Visible:'
      Category = 0
      Hint = 'Items Visible:'
      Visible = ivAlways
      Width = 100
      ShowEditor = False
      Items.Strings = (
        'Never'
        'InCustomizing'
        'Always')
    end
    object CategoriesDelete: TdxBarButton
      Caption = 'Delete'
      Category = 0
      Hint = 'Delete'
      Visible = ivAlways
      ShortCut = 46
    end
    object CommandsAdd: TdxBarButton
      Caption = 'Add...'
      Category = 1
      Hint = 'Add'
      Visible = ivAlways
      ShortCut = 45
    end
    object CommandsDelete: TdxBarButton
      Caption = 'Delete'
      Category = 1
      Hint = 'Delete'
      Visible = ivAlways
      ShortCut = 46
    end
    object CommandsClear: TdxBarButton
      Caption = 'Clear'
      Category = 1
      Hint = 'Clear'
      Visible = ivAlways
    end
    object CommandsMoveUp: TdxBarButton
      Caption = 'Move Up'
      Category = 1
      Hint = 'Move Up'
      Visible = ivAlways
      ShortCut = 16422
    end
    object CommandsMoveDown: TdxBarButton
      Caption = 'Move Down'
      Category = 1
      Hint = 'Move Down'
      Visible = ivAlways
      ShortCut = 16424
    end
    object CommandsSubMenuEditor: TdxBarButton
      Caption = 'SubMenu Editor...'
      Category = 1
      Hint = 'SubMenu Editor'
      Visible = ivAlways
    end
  end
  object CategoriesPopupMenu: TdxBarPopupMenu
    BarManager = BarManager1
    ItemLinks = <
      item
        Item = CategoriesAdd
        Visible = True
      end
      item
        Item = CategoriesInsert
        Visible = True
      end
      item
        Item = CategoriesRename
        Visible = True
      end
      item
        BeginGroup = True
        Item = CategoriesVisible
        Visible = True
      end
      item
        Item = CategoriesItemsVisible
        Visible = True
      end
      item
        BeginGroup = True
        Item = CategoriesDelete
        Visible = True
      end>
    UseOwnFont = False
  end
  object CommandsPopupMenu: TdxBarPopupMenu
    BarManager = BarManager1
    ItemLinks = <
      item
        Item = CommandsAdd
        Visible = True
      end
      item
        Item = CommandsDelete
        Visible = True
      end
      item
        Item = CommandsClear
        Visible = True
      end
      item
        BeginGroup = True
        Item = CommandsMoveUp
        Visible = True
      end
      item
        Item = CommandsMoveDown
        Visible = True
      end
      item
        BeginGroup = True
        Item = CommandsSubMenuEditor
        Visible = True
      end>
    UseOwnFont = False
  end
end
